#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetServiceResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The toilet and bathroom type list, also as selector buttons.
class GetService : public RestZorvServiceCaller {
public:
    explicit GetService(CallerOptions options = {});

    void load();
    // One button per entry: title ServiceName, frame 2, id fID.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetServiceResult>> const data;
};

}
