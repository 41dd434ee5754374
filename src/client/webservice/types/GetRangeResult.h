#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the district of a city; IdArea is not used list.
struct GetRangeResult : rt::RecordOf<GetRangeResult> {
    std::int32_t IdArea = 0;
    std::int32_t IdRange = 0;
    rt::Text NameRange;

    static std::vector<rt::RecordField> recordFields();
};

}
