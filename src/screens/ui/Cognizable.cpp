/*
 * Reduces a tapped article row to its id and title, stores them in StaticVar::knowPageData and
 * then opens the article page. A link whose data is neither of the two known types changes
 * nothing.
 */
#include "src/screens/ui/Cognizable.h"

#include "src/client/StaticVar.h"

namespace app {

void Cognizable::openRow(LinkData const& link)
{
    // A list row and a search hit carry the same two fields.
    auto chosen = std::make_shared<PageData>();
    if (auto row = std::dynamic_pointer_cast<GetDataKnownResult>(link.dynamicData)) {
        chosen->id = std::to_string(row->IdKnow);
        chosen->title = row->SubjectKnow.value_or("");
    } else if (auto hit = std::dynamic_pointer_cast<GetDataKnownSearchResult>(link.dynamicData)) {
        chosen->id = std::to_string(hit->IdKnow);
        chosen->title = hit->SubjectKnow.value_or("");
    } else {
        return;
    }
    StaticVar::knowPageData() = chosen;
    navigate(articlePageId, 3);
}

}
