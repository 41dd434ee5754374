#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetDataKnownRequest.h"
#include "src/client/webservice/types/GetDataKnownResult.h"
#include "src/shell/contents/PageData.h"

#include <memory>
#include <string_view>

namespace app {

// One page of the articles of useful knowledge.
class GetDataKnown : public RestZorvServiceCaller {
public:
    static constexpr std::string_view pageId = "1000";

    explicit GetDataKnown(CallerOptions options = {});

    void load(std::shared_ptr<GetDataKnownRequest> const& request);
    // A page of one row per record, in answer order; no rows without data.
    PageData pageData() const;

    std::shared_ptr<ResultList<GetDataKnownResult>> const data;
};

}
