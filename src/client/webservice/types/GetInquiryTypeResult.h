#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One inquiry type of the type selector.
struct GetInquiryTypeResult : rt::RecordOf<GetInquiryTypeResult> {
    double IdInquiry = rt::NaN;
    rt::Text NamedInquiry;

    static std::vector<rt::RecordField> recordFields();
};

}
