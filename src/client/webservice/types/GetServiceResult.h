#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the toilet and bathroom type list.
struct GetServiceResult : rt::RecordOf<GetServiceResult> {
    std::int32_t fID = 0;
    rt::Text ServiceName;

    static std::vector<rt::RecordField> recordFields();
};

}
