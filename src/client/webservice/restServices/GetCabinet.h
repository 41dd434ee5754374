#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetCabinetResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The cabinet type list, also as selector buttons.
class GetCabinet : public RestZorvServiceCaller {
public:
    explicit GetCabinet(CallerOptions options = {});

    void load();
    // One button per entry: title CabinetName, frame 2, id fID.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetCabinetResult>> const data;
};

}
