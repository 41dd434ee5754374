/*
 * Requests an article's content with the record given to load and exposes the answer through data.
 * There is no conversion step, so users read the result records directly.
 */
#include "src/client/webservice/restServices/GetDataKnownContent.h"

namespace app {

GetDataKnownContent::GetDataKnownContent(CallerOptions options)
    : RestZorvServiceCaller("GetDataKnownContent",
        std::make_shared<RequestedList<GetDataKnownContentResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetDataKnownContentResult>())
{
}

void GetDataKnownContent::load(std::shared_ptr<GetDataKnownContentRequest> const& request)
{
    loadParam(request);
}

}
