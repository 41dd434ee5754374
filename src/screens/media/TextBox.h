#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Subscription.h"

#include <memory>
#include <string>

namespace rt {
class DisplayObjectContainer;
class Event;
class TextField;
}

namespace app {

struct TextBoxOptions {
    std::string value {};
    // "default", "number" or "email".
    std::string softKeyFormat { "default" };
    // The first text shows greyed as a hint and the input starts empty.
    bool clearAfterClicked = false;
    // Reports the bare digits and shows them grouped by thousands.
    bool priceMode = false;
    bool convertArabic = true;
    bool correctingArabicNumbers = true;
};

// Binds the text field `valueText` of a clip to the native text input with Persian digit and
// letter normalisation, and reports every change of its text as "thumbClicked" with the text.
// It is an event source only, never on the display tree; it listens to its field for as long
// as the box lives.
class TextBox : public rt::EventDispatcher {
    struct Made { };

public:
    // The largest price the request's 32-bit fields hold; a longer price is capped to it.
    static constexpr long long largestPrice = 2'147'483'647;
    static constexpr std::string_view fieldName = "valueText";

    // Null when the clip has no text field `valueText`.
    static std::shared_ptr<TextBox> create(rt::DisplayObjectContainer& target, TextBoxOptions options = {});
    TextBox(Made, std::shared_ptr<rt::TextField> field, TextBoxOptions options);

    // Empties the field and reports "".
    void reset();
    // Shows the text with a fresh default input and reports it.
    void setValueTextByeCod_fun(std::string const& value);
    std::shared_ptr<rt::TextField> const& field() const { return m_field; }

    // The price as the box reports it: commas dropped, digits above the largest price capped.
    static std::string priceText(std::string const& typed);

private:
    void bind(TextBoxOptions const& options);
    void changed(rt::Event& event);
    void report(std::string const& text);

    std::shared_ptr<rt::TextField> m_field;
    bool m_priceMode;
    rt::Subscription m_change;
};

}
