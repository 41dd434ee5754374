#pragma once

#include "src/client/GetFileInformationTitle.h"
#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetFileInformationRequest.h"
#include "src/client/webservice/types/GetFileInformationResult.h"
#include "src/shell/contents/PageData.h"

#include <memory>

namespace app {

// The full details of one listing, and its caption and value rows.
class GetFileInformation : public RestZorvServiceCaller {
public:
    static constexpr double mortgageAndRent = 3;

    explicit GetFileInformation(CallerOptions options = {});

    void load(std::shared_ptr<GetFileInformationRequest> const& request);
    // One row per shown field of the first record, in caption order; none without data.
    PageData pageData() const;

    std::shared_ptr<ResultList<GetFileInformationResult>> const data;

private:
    GetFileInformationTitle m_titles;
};

}
