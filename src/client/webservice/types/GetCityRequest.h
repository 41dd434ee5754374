#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// The province (IdState) whose cities are asked for.
struct GetCityRequest : rt::RecordOf<GetCityRequest> {
    std::int32_t a1 = 0;

    static std::vector<rt::RecordField> recordFields();
};

}
