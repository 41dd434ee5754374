#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the heating system list.
struct GetSystemGResult : rt::RecordOf<GetSystemGResult> {
    std::int32_t fID = 0;
    rt::Text SystemGName;

    static std::vector<rt::RecordField> recordFields();
};

}
