#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetSystemGResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The heating system list, also as selector buttons.
class GetSystemG : public RestZorvServiceCaller {
public:
    explicit GetSystemG(CallerOptions options = {});

    void load();
    // One button per entry: title SystemGName, frame 2, id fID.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetSystemGResult>> const data;
};

}
