#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetRangeRequest.h"
#include "src/client/webservice/types/GetRangeResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The district of a city; IdArea is not used list, also as selector buttons.
class GetRange : public RestZorvServiceCaller {
public:
    // useGetMethod false makes the call a POST with a JSON body.
    explicit GetRange(CallerOptions options = {});

    void load(std::shared_ptr<GetRangeRequest> const& request);
    // One button per entry: title NameRange, frame 2, id IdRange.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetRangeResult>> const data;
};

}
