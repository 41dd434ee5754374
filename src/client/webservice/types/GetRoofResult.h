#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the floor covering list.
struct GetRoofResult : rt::RecordOf<GetRoofResult> {
    std::int32_t fID = 0;
    rt::Text NameRoof;

    static std::vector<rt::RecordField> recordFields();
};

}
