#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetFileInformationRequest.h"
#include "src/client/webservice/types/GetFileInformationResult.h"

#include <memory>

namespace app {

// The full details of one listing.
class GetFileInformation : public RestZorvServiceCaller {
public:
    explicit GetFileInformation(CallerOptions options = {});

    void load(std::shared_ptr<GetFileInformationRequest> const& request);

    std::shared_ptr<ResultList<GetFileInformationResult>> const data;
};

}
