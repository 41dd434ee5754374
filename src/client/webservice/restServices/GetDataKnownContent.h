#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetDataKnownContentRequest.h"
#include "src/client/webservice/types/GetDataKnownContentResult.h"

#include <memory>

namespace app {

// One article.
class GetDataKnownContent : public RestZorvServiceCaller {
public:
    explicit GetDataKnownContent(CallerOptions options = {});

    void load(std::shared_ptr<GetDataKnownContentRequest> const& request);

    std::shared_ptr<ResultList<GetDataKnownContentResult>> const data;
};

}
