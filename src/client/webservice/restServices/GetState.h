#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetStateResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The province list, also as selector buttons.
class GetState : public RestZorvServiceCaller {
public:
    // useGetMethod false makes the call a POST with a JSON body.
    explicit GetState(CallerOptions options = {});

    void load();
    // One button per entry: title NameState, frame 2, id IdState.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetStateResult>> const data;
};

}
