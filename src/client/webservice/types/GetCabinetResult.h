#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the cabinet type list.
struct GetCabinetResult : rt::RecordOf<GetCabinetResult> {
    std::int32_t fID = 0;
    rt::Text CabinetName;

    static std::vector<rt::RecordField> recordFields();
};

}
