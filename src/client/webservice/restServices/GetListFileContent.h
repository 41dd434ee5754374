/*
 * Ties a search request type to its result type: load takes the criteria, and data, fixed at
 * construction, is where the hits are read.
 */
#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetListFileContentRequest.h"
#include "src/client/webservice/types/GetListFileContentResult.h"

#include <memory>

namespace app {

// The listing search by up to nineteen criteria.
class GetListFileContent : public RestZorvServiceCaller {
public:
    explicit GetListFileContent(CallerOptions options = {});

    void load(std::shared_ptr<GetListFileContentRequest> const& request);

    std::shared_ptr<ResultList<GetListFileContentResult>> const data;
};

}
