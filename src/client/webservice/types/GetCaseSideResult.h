#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the side of the unit list.
struct GetCaseSideResult : rt::RecordOf<GetCaseSideResult> {
    std::int32_t fID = 0;
    rt::Text Name;

    static std::vector<rt::RecordField> recordFields();
};

}
