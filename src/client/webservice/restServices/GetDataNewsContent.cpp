/*
 * Requests a news item's content with the record given to load and exposes the answer through
 * data. The records are handed over as received, with no page or button form.
 */
#include "src/client/webservice/restServices/GetDataNewsContent.h"

namespace app {

GetDataNewsContent::GetDataNewsContent(CallerOptions options)
    : RestZorvServiceCaller("GetDataNewsContent", std::make_shared<RequestedList<GetDataNewsContentResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetDataNewsContentResult>())
{
}

void GetDataNewsContent::load(std::shared_ptr<GetDataNewsContentRequest> const& request)
{
    loadParam(request);
}

}
