#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetSystemSResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The cooling system list, also as selector buttons.
class GetSystemS : public RestZorvServiceCaller {
public:
    explicit GetSystemS(CallerOptions options = {});

    void load();
    // One button per entry: title SystemSName, frame 2, id fID.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetSystemSResult>> const data;
};

}
