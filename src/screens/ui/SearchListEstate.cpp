/*
 * Shows the rows that the search page left in StaticVar, with a button below the list that leads
 * to the advanced search.
 */
#include "src/screens/ui/SearchListEstate.h"

#include "src/client/StaticVar.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/toolkit/Obj.h"

namespace app {

SearchListEstate::SearchListEstate()
    : SummaryRowsPage(detailsPageId)
{
}

void SearchListEstate::setUp(PageData const&)
{
    // 1. and 2.
    if (!prepareList())
        return;
    // 3.
    if (auto more = Obj::get("more_mc", this)) {
        // Placed from the list's bottom edge, so prepareList must have succeeded: y 120 and height
        // 600 give 710.
        more->setY(list()->y() + list()->listHeight() - 10);
        m_subscriptions.add(Obj::setButton(more.get(), this, &SearchListEstate::openMore));
    }
    // 4.
    showRows(StaticVar::GetListFileContentStaic(), listPageId);
}

void SearchListEstate::openMore(rt::Event&) { navigate("searchMore", 4); }

}
