#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/PutInquiryRequst.h"
#include "src/client/webservice/types/PutInquiryResult.h"

#include <memory>

namespace app {

// Sends one inquiry.
class PutInquiry : public RestZorvServiceCaller {
public:
    explicit PutInquiry(CallerOptions options = {});

    void load(std::shared_ptr<PutInquiryRequst> const& request);
    // Whether the answer holds a record and the first one's Result is 0.
    bool isAccepted() const;

    std::shared_ptr<ResultList<PutInquiryResult>> const data;
};

}
