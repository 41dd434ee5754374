/*
 * Fills a news row from its link, skipping any part the row lacks. The title comes from the link
 * itself, the headline from the news record attached to it.
 */
#include "src/screens/ui/newsLinkItem.h"

#include "src/client/webservice/types/GetDataNewsResult.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/appManager/TextParag.h"
#include "src/shell/appManager/TitleText.h"

namespace app {

void newsLinkItem::setUp(LinkData const& link)
{
    myLinkData = link;
    setButtonMode(true);
    if (auto picture = std::dynamic_pointer_cast<LightImage>(myImage)) {
        picture->setWatermark(false);
        // An empty address leaves the picture as drawn.
        if (!link.iconURL.empty())
            picture->setUp(link.iconURL);
    }
    if (myTitle)
        myTitle->setUp(link.name, { .persian = false });
    // Null when the link carries another kind of data; the paragraph is then left alone.
    auto record = std::dynamic_pointer_cast<GetDataNewsResult>(link.dynamicData);
    if (myParag && record)
        myParag->setUp(record->SubjectNews.value_or(""));
}

}
