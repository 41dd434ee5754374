#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetCaseSideResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The side of the unit list, also as selector buttons.
class GetCaseSide : public RestZorvServiceCaller {
public:
    explicit GetCaseSide(CallerOptions options = {});

    void load();
    // One button per entry: title Name, frame 2, id fID.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetCaseSideResult>> const data;
};

}
