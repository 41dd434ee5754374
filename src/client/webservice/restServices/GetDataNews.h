#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetDataKnownRequest.h"
#include "src/client/webservice/types/GetDataNewsResult.h"
#include "src/shell/contents/PageData.h"

#include <memory>
#include <string_view>

namespace app {

// One page of the news; it pages with the article list's record.
class GetDataNews : public RestZorvServiceCaller {
public:
    static constexpr std::string_view pageId = "2000";

    explicit GetDataNews(CallerOptions options = {});

    void load(std::shared_ptr<GetDataKnownRequest> const& request);
    // A page of one row per record, in answer order; no rows without data.
    PageData pageData() const;

    std::shared_ptr<ResultList<GetDataNewsResult>> const data;
};

}
