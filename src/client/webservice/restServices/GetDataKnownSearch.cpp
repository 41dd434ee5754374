/*
 * Requests the articles matching a search and converts the hits into a PageData. load comes first,
 * and pageData can be called repeatedly because it builds a new page each time.
 */
#include "src/client/webservice/restServices/GetDataKnownSearch.h"

namespace app {

GetDataKnownSearch::GetDataKnownSearch(CallerOptions options)
    : RestZorvServiceCaller("GetDataKnownSearch", std::make_shared<RequestedList<GetDataKnownSearchResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetDataKnownSearchResult>())
{
}

void GetDataKnownSearch::load(std::shared_ptr<GetDataKnownSearchRequest> const& request)
{
    loadParam(request);
}

PageData GetDataKnownSearch::pageData() const
{
    PageData page;
    // The id is set even without hits, so an empty result still carries "3000".
    page.id = pageId;
    for (auto const& record : *data)
        page.links1.push_back(record->linkData());
    return page;
}

}
