#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetDataNewsSearchRequest.h"
#include "src/client/webservice/types/GetDataNewsSearchResult.h"
#include "src/shell/contents/PageData.h"

#include <memory>
#include <string_view>

namespace app {

// The news whose text holds a phrase; its hits are reached through pageData only.
class GetDataNewsSearch : public RestZorvServiceCaller {
public:
    static constexpr std::string_view pageId = "4000";

    explicit GetDataNewsSearch(CallerOptions options = {});

    void load(std::shared_ptr<GetDataNewsSearchRequest> const& request);
    // A page of one row per record, in answer order; no rows without data.
    PageData pageData() const;

private:
    std::shared_ptr<ResultList<GetDataNewsSearchResult>> const data;
};

}
