/*
 * Stores the tapped news record's id in StaticVar::newsPageData before opening the news page;
 * other data is ignored.
 */
#include "src/screens/ui/DataNews.h"

#include "src/client/StaticVar.h"

namespace app {

void DataNews::openRow(LinkData const& link)
{
    auto record = std::dynamic_pointer_cast<GetDataNewsResult>(link.dynamicData);
    if (!record)
        return;
    auto chosen = std::make_shared<PageData>();
    chosen->id = std::to_string(record->IdNews);
    StaticVar::newsPageData() = chosen;
    navigate(newsPageId, 3);
}

}
