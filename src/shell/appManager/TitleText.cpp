/*
 * Binds one text field when the clip is built and passes text to TextPutter for shaping and
 * drawing. setUp is the one-line path and setUpMultiline the wrapped one; both write to the same
 * field, so the later call decides what is shown.
 */
#include "src/shell/appManager/TitleText.h"

#include "src/persian/TextPutter.h"
#include "src/persian/UnicodeStatic.h"
#include "src/toolkit/Obj.h"

#include <stdexcept>

namespace app {

namespace {

    std::shared_ptr<rt::TextField> textFieldOf(rt::MovieClip const* clip)
    {
        // The field named text_txt wins over the search, which matters when a clip holds several
        // text fields.
        if (auto named = Obj::get<rt::TextField>("text_txt", clip))
            return named;
        return Obj::findThisClass<rt::TextField>(clip);
    }

}

TitleText::TitleText()
    : m_myText(textFieldOf(this))
{
    if (!m_myText)
        throw std::runtime_error("A TitleText clip needs a text field.");
    // The field starts as a single empty line, so placeholder text from the layout is not shown
    // before setUp.
    m_myText->setMultiline(false);
    m_myText->setWordWrap(false);
    m_myText->setText("");
}

void TitleText::setUp(std::string_view text, TitleTextOptions options)
{
    TextPutter::OnButton(*m_myText, text,
        { .arabic = options.persian,
            .replaceWithBitmap = options.asBitmap,
            .useCash = true,
            .arabicNumber = false,
            .captureResolution = options.resolution,
            .splitTheExtraText = options.cut });
}

std::string TitleText::text() const { return m_myText->text(); }

void TitleText::setTextWidth(double width) { m_myText->setFieldWidth(width); }

void TitleText::color(std::uint32_t rgb) { m_myText->setTextColor(rgb); }

void TitleText::setUpMultiline(std::string_view text, bool persian, double resolution)
{
    // Wrapping is switched on before the text is placed, because the constructor turned it off.
    m_myText->setMultiline(true);
    m_myText->setWordWrap(true);
    TextPutter::onTextArea(*m_myText, text,
        { .arabic = persian, .replaceWithBitmap = true, .useCash = false, .captureResolution = resolution });
}

std::string TitleText::shaped(std::string_view text) { return UnicodeStatic::convert(text); }

}
