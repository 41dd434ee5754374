/*
 * Requests the listings nearest to a position through loadParam, passes the caller's options on
 * whole, and exposes typed results in data.
 */
#include "src/client/webservice/restServices/GetNearestGPS.h"

namespace app {

GetNearestGPS::GetNearestGPS(CallerOptions options)
    : RestZorvServiceCaller("GetNearestGPS", std::make_shared<RequestedList<GetNearestGPSResult>>(), options)
    , data(listHolder<GetNearestGPSResult>())
{
}

void GetNearestGPS::load(std::shared_ptr<GetNearestGPSRequest> const& request) { loadParam(request); }

}
