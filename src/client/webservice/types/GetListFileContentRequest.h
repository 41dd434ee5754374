#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// Search criteria: a1 location text, a2 deal kind, a3 property kind (-1 all), a4/a5 area,
// a6 bedrooms, a7 floor, a8 units, a9-a15 required features, a16/a17 price (the mortgage for
// deal kind 3), a18/a19 rent. -1 means not given, false not required.
struct GetListFileContentRequest : rt::RecordOf<GetListFileContentRequest> {
    rt::Text a1;
    std::int32_t a2 = 0;
    std::int32_t a3 = 0;
    std::int32_t a4 = 0;
    std::int32_t a5 = 0;
    std::int32_t a6 = 0;
    std::int32_t a7 = 0;
    std::int32_t a8 = 0;
    bool a9 = false;
    bool a10 = false;
    bool a11 = false;
    bool a12 = false;
    bool a13 = false;
    bool a14 = false;
    bool a15 = false;
    std::int32_t a16 = 0;
    std::int32_t a17 = 0;
    std::int32_t a18 = 0;
    std::int32_t a19 = 0;

    static std::vector<rt::RecordField> recordFields();
};

}
