#pragma once

#include "platform/core/Event.h"
#include "platform/core/Value.h"
#include "platform/core/ValueObject.h"

#include <optional>
#include <string>

namespace app {

struct PopMenuEventOptions {
    bool bubbles = false;
};

// A dialog's answer and its other notices. `field` holds the values of the input fields by
// tag, and always something under "0" (a note, unless a field tagged "0" supplies it).
class PopMenuEvent : public rt::Event {
public:
    static constexpr char const* POP_SHOWS = "popMenuShows";
    static constexpr char const* POP_CLOSED = "popClosed";
    static constexpr char const* POP_BUTTON_SELECTED = "buttonSelecte";
    static constexpr char const* FIELD_SELECTED = "FIELD_SELECTED";
    static constexpr char const* fieldsNote = "PopMenuFields on PopMenuEvents are no longer an Array";

    explicit PopMenuEvent(std::string type, rt::Value buttonID = 0,
        std::optional<rt::ValueObject> fields = std::nullopt, std::string buttonTitle = "",
        PopMenuEventOptions options = {});

    std::shared_ptr<rt::Event> clone() const override;

    rt::Value buttonID;
    std::string buttonTitle;
    rt::ValueObject field;
};

}
