#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetDataRequestKindResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The deal kind; id 3 is mortgage and rent list, also as selector buttons.
class GetDataRequestKind : public RestZorvServiceCaller {
public:
    explicit GetDataRequestKind(CallerOptions options = {});

    void load();
    // One button per entry: title NameKindRequest, frame 2, id IdKindRequest.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetDataRequestKindResult>> const data;
};

}
