/*
 * Fills the clip's text field either through a native overlay or through TextPutter, and adds a
 * scroller when the placed text is long enough. setUp can be repeated: it restores the position
 * and releases earlier attachments before it places anything. The box in m_W and m_H, measured at
 * construction and changed by the setters, sizes the scroller and the vertical centring.
 */
#include "src/shell/appManager/TextParag.h"

#include "src/persian/FarsiInputCorrection.h"
#include "src/persian/TextPutter.h"
#include "src/persian/UnicodeStatic.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

#include <cmath>
#include <stdexcept>

namespace app {

TextParag::TextParag(double extraHeight)
    : m_text_txt(Obj::get<rt::TextField>("text_txt", this))
    , m_myTextTF(Obj::findThisClass<rt::TextField>(this))
    , m_H(height() + extraHeight)
    , m_W(width())
{
    if (!m_myTextTF)
        throw std::runtime_error("A TextParag clip needs a text field.");
    m_myTextTF->setMultiline(true);
    m_myTextTF->setWordWrap(true);
}

TextParag::~TextParag() = default;

// Once a scroller has been made, the height of the box is reported instead of that of the text
// field.
double TextParag::paragHeight() const { return m_hadScroller ? m_H : m_myTextTF->height(); }

void TextParag::setParagHeight(double height)
{
    m_myTextTF->setFieldHeight(height);
    m_H = height;
}

void TextParag::setParagWidth(double width)
{
    m_myTextTF->setFieldWidth(width);
    m_W = width;
}

void TextParag::color(std::uint32_t rgb) { m_myTextTF->setTextColor(rgb); }

void TextParag::release()
{
    // unLoad is called outright, as dropping this pointer would not end an object that something
    // else still holds.
    if (m_nativeText)
        m_nativeText->unLoad();
    m_nativeText.reset();
    if (m_scrollMC)
        m_scrollMC->unLoad();
    m_scrollMC.reset();
}

// Among the options, links wins over asBitmap, and cut rules out the scroller.
void TextParag::setUp(std::string_view text, TextParagOptions options)
{
    // 1. Back where the first setUp found the clip (an earlier scroller may have moved it).
    if (!std::isnan(m_X0)) {
        // Every later call returns to the first position, so a move made by a caller between two
        // calls is undone.
        setX(m_X0);
        setY(m_Y0);
    }
    m_X0 = x();
    m_Y0 = y();
    // 2. What an earlier setUp attached.
    release();
    // 3. A read-only native overlay.
    if (options.nativeText) {
        m_myTextTF->setText(UnicodeStatic::KaafYe(text));
        m_nativeText = FarsiInputCorrection::setUp(m_myTextTF,
            { .softKeyFormat = "",
                .convertArabic = true,
                .correctingArabicNumbers = true,
                .clearAfterClicked = false,
                .justShowNativeText = true,
                .editableNative = false });
        // The overlay path ends here, so alignment, cutting, links and scroller options have no
        // effect on it.
        return;
    }
    // 4. The placement.
    TextPutter::onTextArea(*m_myTextTF, text,
        { .arabic = options.persian,
            .replaceWithBitmap = options.asBitmap && !options.links,
            .useCash = options.useCash,
            .captureResolution = options.resolution,
            .align = options.justify,
            .convertSerevHTML = options.links,
            .linksColor = -1,
            .generateLinksForURLs = options.linkGeneration,
            .VerticalAlign_verticalHeight = options.centreVertically ? m_H : 0,
            .splitIfToLong = options.cut });
    // 5. More than two lines scroll inside the box.
    if (options.cut || !options.scroller || TextPutter::lastInfo_numLines <= 2)
        return;
    // The line count just tested belongs to the latest TextPutter placement, so no other placement
    // may come in between. Two lines stay as they are; three get a scroller.
    auto self = std::static_pointer_cast<rt::DisplayObjectContainer>(strongReference());
    // The first rectangle is the visible box at the clip's place. The second takes height() after
    // the placement, so it measures the clip with its new text.
    m_scrollMC = ScrollKivra::create(self, rt::Rectangle { x(), y(), m_W, m_H },
        rt::Rectangle { 0, 0, m_W, height() },
        { .FreeScrollOnTarget_TD = false,
            .FreeScrollOnTarget_LR = false,
            .activeEffect = options.scrollerEffect });
    m_hadScroller = true;
}

}
