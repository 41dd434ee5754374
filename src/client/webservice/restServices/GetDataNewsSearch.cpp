/*
 * Requests the news matching a search and converts the hits into a PageData. The result list is
 * private, so pageData is the way for outside code to read it after load.
 */
#include "src/client/webservice/restServices/GetDataNewsSearch.h"

namespace app {

GetDataNewsSearch::GetDataNewsSearch(CallerOptions options)
    : RestZorvServiceCaller("GetDataNewsSearch", std::make_shared<RequestedList<GetDataNewsSearchResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetDataNewsSearchResult>())
{
}

void GetDataNewsSearch::load(std::shared_ptr<GetDataNewsSearchRequest> const& request) { loadParam(request); }

PageData GetDataNewsSearch::pageData() const
{
    PageData page;
    page.id = pageId;
    // Without hits the loop adds nothing and the page holds just its id.
    for (auto const& record : *data)
        page.links1.push_back(record->linkData());
    return page;
}

}
