#pragma once

#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

struct TitleTextOptions {
    bool persian = true;
};

// A one-line title on the clip's text field: line breaks become blanks and Persian text is
// shaped into visual order before it is shown; the empty text shows nothing.
class TitleText : public rt::MovieClip {
public:
    TitleText();

    void setUp(std::string_view text, TitleTextOptions options = {});
    // The text as given (before shaping).
    std::string const& text() const { return m_text; }
    std::shared_ptr<rt::TextField> field() const { return m_field; }

    // The text in the order a left-to-right field draws it.
    static std::string shaped(std::string_view text);

private:
    std::string m_text;
    std::shared_ptr<rt::TextField> m_field;
};

}
