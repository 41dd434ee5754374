/*
 * Builds a scrolling text page in two phases. The constructor finds the title and text clips,
 * takes the text's bounds as the mask and moves the text into the scroll area; setUp then fills
 * them from one page's data, adds the pictures and makes a new scroller. Choices made through
 * activateHTMLLinks, setPageHeight and dontAddWaterMarks are applied inside setUp, so they have to
 * come before it.
 */
#include "src/shell/contents/DynamicPage.h"

#include "src/host/AppContext.h"
#include "src/persian/StringFunctions.h"
#include "src/persian/TextPutter.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/appManager/TextParag.h"
#include "src/shell/appManager/TitleText.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

#include <cmath>

namespace app {

namespace {

    struct TextPageState {
        bool addWatermark = true;
    };

    TextPageState& state() { return AppContext::current().facadeState<TextPageState>(); }

    double orZero(double value) { return std::isnan(value) ? 0 : value; }

    // Text other than empty, "0" and "false" counts as yes, so "left" asks for justification too.
    bool justifies(std::string const& align) { return !(align.empty() || align == "0" || align == "false"); }

}

DynamicPage::DynamicPage()
{
    // 1-2.
    addChild(m_scrollArea);
    myTitle = Obj::findThisClass<TitleText>(this);
    // 3. The text container: a clip named "text_txt" holding a field of that name, else a
    // paragraph clip, of which only the field is used.
    m_textContainer = Obj::get<rt::DisplayObjectContainer>("text_txt", this);
    // A text_txt clip without a field still rules out the paragraph fallback, so m_textTF can be
    // null while m_textContainer is set; setUp tests both.
    if (m_textContainer)
        m_textTF = Obj::get<rt::TextField>("text_txt", m_textContainer.get());
    if (!m_textContainer) {
        if (auto parag = Obj::findThisClass<TextParag>(this, { .searchOnGrandChilds = true })) {
            m_textContainer = parag;
            m_textTF = parag->field();
        }
    }
    // 4.
    if (m_textContainer) {
        if (m_textTF)
            m_textTF->setText("");
        // Measured before the container is moved. The scroll area then takes over its position: a
        // container at (20, 100) ends at (0, 0) inside an area at (20, 100), the same place on the
        // page.
        m_maskArea = m_textContainer->bounds(this);
        m_scrollArea->setX(m_textContainer->x());
        m_scrollArea->setY(m_textContainer->y());
        m_textContainer->setX(0);
        m_textContainer->setY(0);
    } else {
        m_maskArea = { 0, 0, width(), height() };
    }
    // 5.
    m_scrollArea->removeChildren();
    if (m_textContainer)
        m_scrollArea->addChild(m_textContainer);
    // The invisible rectangle gives the area the mask's full size even where no text or picture
    // lies.
    m_scrollArea->graphics().beginFill(0x000000, 0);
    m_scrollArea->graphics().drawRect(0, 0, m_maskArea.width, m_maskArea.height);
    m_scrollArea->graphics().endFill();
}

DynamicPage::~DynamicPage() = default;

void DynamicPage::dontAddWaterMarks() { state().addWatermark = false; }

bool DynamicPage::addWatermark() { return state().addWatermark; }

void DynamicPage::activateHTMLLinks(int color, bool generateLinks)
{
    activateHTMLLink = true;
    linkColor = color;
    generateURLLink = generateLinks;
}

void DynamicPage::releasePictures()
{
    // The scroll area holds references of its own, so clearing the vector alone would leave the
    // old pictures on display.
    for (auto const& picture : m_pictures)
        Obj::remove(picture.get());
    m_pictures.clear();
}

void DynamicPage::setUp(PageData const& page)
{
    // 1. A refreshed page shows none of the earlier pictures.
    m_currentPageData = page;
    // The old scroller has to let go of the scroll area before a new one is created on it below.
    if (m_scrollMC)
        m_scrollMC->unLoad();
    m_scrollMC.reset();
    releasePictures();
    // 2.
    if (myTitle)
        myTitle->setUp(page.title);
    // 3.
    if (m_textContainer && m_textTF) {
        // The container sits inside the scroll area, so these coordinates are relative to that
        // area; an unset value leaves the present one.
        if (!std::isnan(page.contentX))
            m_textContainer->setX(page.contentX);
        if (!std::isnan(page.contentY))
            m_textContainer->setY(page.contentY);
        if (!std::isnan(page.contentW))
            m_textTF->setFieldWidth(page.contentW);
        std::string text = page.content;
        if (activateHTMLLink) {
            // One anchor already in the content turns link generation off for the whole text;
            // htmlCorrect runs in both cases.
            if (generateURLLink && text.find("<a") == std::string::npos)
                text = StringFunctions::generateLinks(text, linkColor);
            text = StringFunctions::htmlCorrect(text, linkColor);
        }
        TextPutter::onTextArea(*m_textTF, text,
            { .arabic = true,
                .replaceWithBitmap = !activateHTMLLink,
                .useCash = true,
                .captureResolution = 1,
                .align = justifies(page.contentAlign) });
    }
    // 4. The pictures, over the text; they start loading when the page is on the stage.
    for (auto const& image : page.images) {
        auto picture = std::make_shared<LightImage>();
        // Read while the picture is made, so a later dontAddWaterMarks does not reach pictures
        // already on the page.
        picture->setWatermark(addWatermark());
        picture->setUp(image.targURL,
            { .loadInThisArea = fullImageShow,
                .imageW = orZero(image.width),
                .imageH = orZero(image.height),
                .X = orZero(image.x),
                .Y = orZero(image.y) });
        m_scrollArea->addChild(picture);
        m_pictures.push_back(std::move(picture));
    }
    // 5.
    m_scrollMC = ScrollKivra::create(m_scrollArea, m_maskArea,
        rt::Rectangle { 0, 0, m_maskArea.width, m_maskArea.height }, { .FreeScrollOnTarget_TD = true });
}

}
