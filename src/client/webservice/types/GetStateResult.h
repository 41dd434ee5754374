/*
 * Declares a province entry whose number starts at 0, unlike the NaN default of the double fields
 * elsewhere.
 */
#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the province list.
struct GetStateResult : rt::RecordOf<GetStateResult> {
    std::int32_t IdState = 0;
    rt::Text NameState;

    static std::vector<rt::RecordField> recordFields();
};

}
