#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetDataKnownSearchRequest.h"
#include "src/client/webservice/types/GetDataKnownSearchResult.h"
#include "src/shell/contents/PageData.h"

#include <memory>
#include <string_view>

namespace app {

// The articles whose text holds a phrase.
class GetDataKnownSearch : public RestZorvServiceCaller {
public:
    static constexpr std::string_view pageId = "3000";

    explicit GetDataKnownSearch(CallerOptions options = {});

    void load(std::shared_ptr<GetDataKnownSearchRequest> const& request);
    // A page of one row per record, in answer order; no rows without data.
    PageData pageData() const;

    std::shared_ptr<ResultList<GetDataKnownSearchResult>> const data;
};

}
