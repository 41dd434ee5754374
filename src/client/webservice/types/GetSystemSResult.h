#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the cooling system list.
struct GetSystemSResult : rt::RecordOf<GetSystemSResult> {
    std::int32_t fID = 0;
    rt::Text SystemSName;

    static std::vector<rt::RecordField> recordFields();
};

}
