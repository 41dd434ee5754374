/*
 * Requests a page of articles and converts the received records into a PageData for display. load
 * comes first; pageData then reads data without changing it.
 */
#include "src/client/webservice/restServices/GetDataKnown.h"

namespace app {

GetDataKnown::GetDataKnown(CallerOptions options)
    : RestZorvServiceCaller("GetDataKnown", std::make_shared<RequestedList<GetDataKnownResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetDataKnownResult>())
{
}

void GetDataKnown::load(std::shared_ptr<GetDataKnownRequest> const& request) { loadParam(request); }

PageData GetDataKnown::pageData() const
{
    PageData page;
    page.id = pageId;
    // Each record builds its own row through linkData; this loop only keeps the order.
    for (auto const& record : *data)
        page.links1.push_back(record->linkData());
    return page;
}

}
