#pragma once

#include "src/shell/appManager/DisplayPageInterface.h"
#include "src/shell/contents/PageData.h"

#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <memory>
#include <vector>

namespace app {

class LightImage;
class ScrollKivra;
class TitleText;

// A text page: the page's title in its title clip, its content text placed by its content
// geometry and its pictures as picture widgets, all in one vertical scroll area over the text
// container's place. Each setUp replaces the text, the pictures and the scroller.
class DynamicPage : public rt::MovieClip, public DisplayPageInterface {
public:
    DynamicPage();
    ~DynamicPage() override;

    // Pictures of text pages made from now on carry no watermark.
    static void dontAddWaterMarks();
    static bool addWatermark();

    void activateHTMLLinks(int linkColor = -1, bool generateLinks = true);
    // The mask's height for the next setUp.
    void setPageHeight(double height) { m_maskArea.height = height; }
    void setUp(PageData const& page) override;

    PageData const& currentPageData() const { return m_currentPageData; }
    rt::Rectangle const& maskArea() const { return m_maskArea; }
    std::shared_ptr<rt::Sprite> const& scrollArea() const { return m_scrollArea; }
    std::shared_ptr<rt::TextField> const& textField() const { return m_textTF; }
    std::vector<std::shared_ptr<LightImage>> const& pictures() const { return m_pictures; }

protected:
    bool activateHTMLLink = false;
    bool generateURLLink = true;
    int linkColor = -1;
    // Pictures fit whole in their size (else they fill it and are cropped).
    bool fullImageShow = true;

    std::shared_ptr<TitleText> myTitle;
    std::shared_ptr<rt::TextField> m_textTF;
    std::shared_ptr<rt::DisplayObjectContainer> m_textContainer;
    rt::Rectangle m_maskArea;

private:
    void releasePictures();

    PageData m_currentPageData;
    std::shared_ptr<ScrollKivra> m_scrollMC;
    std::shared_ptr<rt::Sprite> m_scrollArea = std::make_shared<rt::Sprite>();
    std::vector<std::shared_ptr<LightImage>> m_pictures;
};

}
