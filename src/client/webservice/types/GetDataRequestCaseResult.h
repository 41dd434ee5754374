#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the property kind list.
struct GetDataRequestCaseResult : rt::RecordOf<GetDataRequestCaseResult> {
    std::int32_t IdKindCase = 0;
    rt::Text NameKindCase;

    static std::vector<rt::RecordField> recordFields();
};

}
