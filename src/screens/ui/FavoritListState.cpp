#include "src/screens/ui/FavoritListState.h"

#include "src/client/localData/FavoritList.h"

namespace app {

FavoritListState::FavoritListState()
    : SummaryRowsPage(detailsPageId)
{
}

void FavoritListState::setUp(PageData const&)
{
    // 1. and 2.
    if (!prepareList())
        return;
    // 3. An empty list id: the list keeps no scroll position.
    showRows(FavoritList::favoritList(), "");
}

}
