#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// The answer to an inquiry: Result 0 when accepted.
struct PutInquiryResult : rt::RecordOf<PutInquiryResult> {
    std::int32_t Result = 0;

    static std::vector<rt::RecordField> recordFields();
};

}
