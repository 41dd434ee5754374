#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetCityRequest.h"
#include "src/client/webservice/types/GetCityResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The city of a province list, also as selector buttons.
class GetCity : public RestZorvServiceCaller {
public:
    // useGetMethod false makes the call a POST with a JSON body.
    explicit GetCity(CallerOptions options = {});

    void load(std::shared_ptr<GetCityRequest> const& request);
    // One button per entry: title NameCity, frame 2, id IdCity.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetCityResult>> const data;
};

}
