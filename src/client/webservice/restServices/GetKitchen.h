#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetKitchenResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The kitchen type list, also as selector buttons.
class GetKitchen : public RestZorvServiceCaller {
public:
    explicit GetKitchen(CallerOptions options = {});

    void load();
    // One button per entry: title KitchenName, frame 2, id fID.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetKitchenResult>> const data;
};

}
