#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

// Announces a value written by a form field: its name and the check type it was written with.
// Fields send it bubbling, so it reaches the form.
class ComponentManagerEvent : public rt::Event {
public:
    static constexpr std::string_view CHANG = "CHANG";

    explicit ComponentManagerEvent(std::string_view type, std::string componentName = {},
        std::string componentType = {}, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::string(type), { .bubbles = bubbles, .cancelable = cancelable })
        , m_componentName(std::move(componentName))
        , m_componentType(std::move(componentType))
    {
    }

    std::string const& componentName() const { return m_componentName; }
    std::string const& componentType() const { return m_componentType; }
    std::shared_ptr<rt::Event> clone() const override
    {
        return std::make_shared<ComponentManagerEvent>(*this);
    }

private:
    std::string m_componentName;
    std::string m_componentType;
};

}
