#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetDataRequestCaseResult.h"
#include "src/shell/popForm/PopButtonData.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// The property kind list, also as selector buttons.
class GetDataRequestCase : public RestZorvServiceCaller {
public:
    explicit GetDataRequestCase(CallerOptions options = {});

    void load();
    // A copy of the answer with the all-kinds entry (-1, "همه موارد") in front.
    ResultList<GetDataRequestCaseResult> data();
    // One button per entry (frame 2, id IdKindCase), leaving out every id -1.
    std::vector<std::shared_ptr<PopButtonData>> buttonArray();
    static std::string title();

    std::shared_ptr<ResultList<GetDataRequestCaseResult>> const _data;

private:
    bool m_allKindsAdded = false;
};

}
