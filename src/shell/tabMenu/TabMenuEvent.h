/*
 * Carries a tab's choice from the tab that announces it to the listeners on the shared dispatcher,
 * which compare the group and name with their own.
 */
#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A tab was chosen: its group and its name, on the tabs' shared dispatcher.
class TabMenuEvent : public rt::Event {
public:
    static constexpr std::string_view SELECT = "SELECT";

    TabMenuEvent(std::string_view type, std::optional<std::string> group, std::optional<std::string> name)
        : rt::Event(std::string(type))
        , m_group(std::move(group))
        , m_name(std::move(name))
    {
    }

    std::optional<std::string> const& group() const { return m_group; }
    std::optional<std::string> const& name() const { return m_name; }
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<TabMenuEvent>(*this); }

private:
    // When unset it equals no tab's group, not even an empty one, so no tab reacts.
    std::optional<std::string> m_group;
    std::optional<std::string> m_name;
};

}
