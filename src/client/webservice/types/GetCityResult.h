#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the city of a province list.
struct GetCityResult : rt::RecordOf<GetCityResult> {
    std::int32_t IdCity = 0;
    rt::Text NameCity;

    static std::vector<rt::RecordField> recordFields();
};

}
