#pragma once

#include "platform/core/Number.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace app {

class FarsiInputCorrection;
class ScrollKivra;

struct TextParagOptions {
    bool persian = true;
    bool justify = true;
    // Server HTML with clickable links (the text stays a live field then).
    bool links = false;
    // Shown through a read-only native text overlay instead.
    bool nativeText = false;
    // Scroll the text inside the box when it runs over two lines.
    bool scroller = true;
    bool linkGeneration = false;
    bool scrollerEffect = true;
    bool asBitmap = true;
    bool centreVertically = false;
    bool useCash = false;
    double resolution = 0;
    bool cut = false;
};

// A paragraph in a fixed box (the drawn size, plus an extra height): the text is placed by the
// text placement and scrolls inside the box when it takes more than two lines. Every setUp
// puts the clip back where it was first and drops the earlier scroller or overlay.
class TextParag : public rt::MovieClip {
public:
    // Throws std::runtime_error when the clip holds no text field (a layout error).
    explicit TextParag(double extraHeight = 0);
    ~TextParag() override;

    // The box height once a scroller was attached, else the field's height.
    double paragHeight() const;
    double paragWidth() const { return m_W; }
    void setParagHeight(double height);
    void setParagWidth(double width);
    void color(std::uint32_t rgb);
    void setUp(std::string_view text, TextParagOptions options = {});

    std::shared_ptr<rt::TextField> const& field() const { return m_myTextTF; }
    std::shared_ptr<ScrollKivra> const& scroller() const { return m_scrollMC; }

private:
    void release();

    std::shared_ptr<rt::TextField> m_text_txt;
    std::shared_ptr<rt::TextField> m_myTextTF;
    double m_H;
    double m_W;
    bool m_hadScroller = false;
    std::shared_ptr<ScrollKivra> m_scrollMC;
    std::shared_ptr<FarsiInputCorrection> m_nativeText;
    double m_X0 = rt::NaN;
    double m_Y0 = rt::NaN;
};

}
