#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the window type list.
struct GetWindowsResult : rt::RecordOf<GetWindowsResult> {
    std::int32_t fID = 0;
    rt::Text WindowsName;

    static std::vector<rt::RecordField> recordFields();
};

}
