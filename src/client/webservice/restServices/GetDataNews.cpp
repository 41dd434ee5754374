/*
 * Requests a page of news and converts the records into a PageData, after load has been called
 * with a paging record. The page gets its own id, "2000", which differs from the article list's
 * "1000".
 */
#include "src/client/webservice/restServices/GetDataNews.h"

namespace app {

GetDataNews::GetDataNews(CallerOptions options)
    : RestZorvServiceCaller("GetDataNews", std::make_shared<RequestedList<GetDataNewsResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetDataNewsResult>())
{
}

void GetDataNews::load(std::shared_ptr<GetDataKnownRequest> const& request) { loadParam(request); }

PageData GetDataNews::pageData() const
{
    PageData page;
    page.id = pageId;
    for (auto const& record : *data)
        page.links1.push_back(record->linkData());
    return page;
}

}
