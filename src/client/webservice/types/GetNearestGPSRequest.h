#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// The position (a1 latitude, a2 longitude) to search around.
struct GetNearestGPSRequest : rt::RecordOf<GetNearestGPSRequest> {
    double a1 = rt::NaN;
    double a2 = rt::NaN;

    static std::vector<rt::RecordField> recordFields();
};

}
