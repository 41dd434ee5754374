/*
 * Declares a call without parameters: load starts it, and data, a pointer fixed at construction,
 * gives access to the results.
 */
#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetInquiryTypeResult.h"

#include <memory>

namespace app {

// The kinds of inquiry the service takes.
class GetInquiryType : public RestZorvServiceCaller {
public:
    explicit GetInquiryType(CallerOptions options = {});

    void load();

    std::shared_ptr<ResultList<GetInquiryTypeResult>> const data;
};

}
