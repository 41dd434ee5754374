#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// The city (IdCity) whose districts are asked for.
struct GetRangeRequest : rt::RecordOf<GetRangeRequest> {
    std::int32_t a1 = 0;

    static std::vector<rt::RecordField> recordFields();
};

}
