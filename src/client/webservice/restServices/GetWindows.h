#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetWindowsResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The window type list, also as selector buttons.
class GetWindows : public RestZorvServiceCaller {
public:
    explicit GetWindows(CallerOptions options = {});

    void load();
    // One button per entry: title WindowsName, frame 2, id fID.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetWindowsResult>> const data;
};

}
