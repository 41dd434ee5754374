#include "src/client/webservice/restServices/GetFileInformation.h"

namespace app {

GetFileInformation::GetFileInformation(CallerOptions options)
    : RestZorvServiceCaller("GetFileInformation", std::make_shared<RequestedList<GetFileInformationResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetFileInformationResult>())
{
}

void GetFileInformation::load(std::shared_ptr<GetFileInformationRequest> const& request)
{
    loadParam(request);
}

}
