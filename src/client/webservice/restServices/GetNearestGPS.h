#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetNearestGPSRequest.h"
#include "src/client/webservice/types/GetNearestGPSResult.h"

#include <memory>

namespace app {

// The listings nearest to a position; useGetMethod false sends a POST with a JSON body.
class GetNearestGPS : public RestZorvServiceCaller {
public:
    explicit GetNearestGPS(CallerOptions options = {});

    void load(std::shared_ptr<GetNearestGPSRequest> const& request);

    std::shared_ptr<ResultList<GetNearestGPSResult>> const data;
};

}
