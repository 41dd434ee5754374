/*
 * Runs a listing search with the criteria record given to load and exposes the hits through data.
 * The records stay as received; this class builds no rows from them.
 */
#include "src/client/webservice/restServices/GetListFileContent.h"

namespace app {

GetListFileContent::GetListFileContent(CallerOptions options)
    : RestZorvServiceCaller("GetListFileContent", std::make_shared<RequestedList<GetListFileContentResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetListFileContentResult>())
{
}

void GetListFileContent::load(std::shared_ptr<GetListFileContentRequest> const& request)
{
    loadParam(request);
}

}
