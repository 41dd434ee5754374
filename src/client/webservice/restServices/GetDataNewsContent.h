#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetDataNewsContentRequest.h"
#include "src/client/webservice/types/GetDataNewsContentResult.h"

#include <memory>

namespace app {

// One news item.
class GetDataNewsContent : public RestZorvServiceCaller {
public:
    explicit GetDataNewsContent(CallerOptions options = {});

    void load(std::shared_ptr<GetDataNewsContentRequest> const& request);

    std::shared_ptr<ResultList<GetDataNewsContentResult>> const data;
};

}
