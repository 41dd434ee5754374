#pragma once

#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace app {

struct TitleTextOptions {
    // Shape Persian letters (off for numbers and grouped prices).
    bool persian = true;
    // Shorten a text too wide for the field before it is scaled to fit.
    bool cut = false;
    // Capture resolution; 0 takes the placement's default.
    double resolution = 0;
    // Show a captured bitmap in the field's place.
    bool asBitmap = true;
};

// A one-line text on the clip's field ("text_txt", else its first text field): line breaks
// become blanks, Persian is shaped through the shaped-text cache, a text wider than the field
// is scaled down to fit, and by default the field is replaced by a captured bitmap of it.
class TitleText : public rt::MovieClip {
public:
    // Throws std::runtime_error when the clip holds no text field (a layout error).
    TitleText();

    void setUp(std::string_view text, TitleTextOptions options = {});
    // The field's text: the shaped form after setUp.
    std::string text() const;
    // setUp with the defaults.
    void setText(std::string_view text) { setUp(text); }
    // The width of the field, not the clip's scale.
    void setTextWidth(double width);
    void color(std::uint32_t rgb);
    // A justified multi-line area, captured as a bitmap, without the shaped-text cache.
    void setUpMultiline(std::string_view text, bool persian = true, double resolution = 0);

    std::shared_ptr<rt::TextField> const& field() const { return m_myText; }

    // The text in the order a left-to-right field draws it.
    static std::string shaped(std::string_view text);

private:
    std::shared_ptr<rt::TextField> m_myText;
};

}
