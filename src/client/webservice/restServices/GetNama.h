#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetNamaResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The facade type list, also as selector buttons.
class GetNama : public RestZorvServiceCaller {
public:
    explicit GetNama(CallerOptions options = {});

    void load();
    // One button per entry: title NamaName, frame 2, id fID.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetNamaResult>> const data;
};

}
