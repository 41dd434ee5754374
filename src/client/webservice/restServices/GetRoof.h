#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetRoofResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The floor covering list, also as selector buttons.
class GetRoof : public RestZorvServiceCaller {
public:
    explicit GetRoof(CallerOptions options = {});

    void load();
    // One button per entry: title NameRoof, frame 2, id fID.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetRoofResult>> const data;
};

}
