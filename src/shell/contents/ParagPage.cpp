/*
 * Flattens a list of paragraphs into one PageData: a single running text plus pictures at computed
 * heights. The text field serves as the measure, because its height after each paragraph decides
 * where the next picture goes. Blank lines then push the text below that picture. The finished
 * page goes to setUp last.
 */
#include "src/shell/contents/ParagPage.h"

#include "src/persian/TextPutter.h"

namespace app {

namespace {

    constexpr char const* blankLine = " \n ";
    constexpr char const* paragraphBreak = " \n";

}

ParagPage::ParagPage() { fullImageShow = false; }

void ParagPage::setUpParag(
    rt::Rectangle const& area, std::vector<ParagData> const& paragraphs, ParagLayoutOptions options)
{
    // 1-2.
    if (options.htmlLinks)
        activateHTMLLinks(options.linkColor, options.generateLinks);
    m_maskArea = area;
    if (m_textTF) {
        m_textTF->setFieldWidth(area.width);
        m_textTF->setFieldHeight(50);
        m_textTF->setMultiline(true);
        // Text left from an earlier call would count in the heights measured below.
        m_textTF->setText("");
    }
    // 3-4.
    double const pictureWidth = area.width;
    // Three quarters of the width (768 / (1024 / width), computed without its rounding error).
    double const pictureHeight = pictureWidth * 768 / 1024;
    PageData page;
    page.contentW = area.width;
    page.contentY = topMargin;
    page.contentAlign.assign(1, options.justify ? '1' : '0');
    double pictureTop = 0;
    std::string text;
    // 5.
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        auto const& paragraph = paragraphs[i];
        if (!paragraph.imageURL.empty()) {
            ImageData image;
            image.targURL = paragraph.imageURL;
            image.x = 0;
            // pictureTop is measured from the start of the text, so the margin that contentY
            // applies is added here too. At width 400 a picture is 300 high: a leading one sits at
            // 24 and moves pictureTop to 300. If the text after it reaches 420, the next picture
            // sits at 444.
            image.y = topMargin + pictureTop;
            image.width = pictureWidth;
            image.height = pictureHeight;
            page.images.push_back(std::move(image));
            pictureTop += pictureHeight;
            // Blank lines until the text reaches under the picture, then one more; a field
            // that stops growing ends the fill.
            if (m_textTF) {
                double reached = m_textTF->textHeight();
                while (reached < pictureTop) {
                    // The field and the text take the same filler, so the measured height keeps
                    // matching the text that setUp receives.
                    m_textTF->appendText(blankLine);
                    text += blankLine;
                    double const grown = m_textTF->textHeight();
                    if (grown <= reached)
                        break;
                    reached = grown;
                }
                m_textTF->appendText(blankLine);
            }
            text += blankLine;
        } else if (!paragraph.content.empty() && i > 0) {
            text += paragraphBreak;
        }
        if (!paragraph.content.empty()) {
            text += paragraph.content;
            if (m_textTF) {
                // The whole text so far is laid out again, not just this paragraph, so the height
                // read next covers everything above the next picture.
                TextPutter::onTextArea(*m_textTF, text,
                    { .arabic = true,
                        .replaceWithBitmap = false,
                        .useCash = options.useCash,
                        .align = options.justify });
                pictureTop = m_textTF->textHeight();
            }
        }
    }
    // 6.
    page.content = text;
    setUp(page);
}

}
