#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One listing near a position; numbers arrive as their decimal text.
struct GetNearestGPSResult : rt::RecordOf<GetNearestGPSResult> {
    rt::Text IdCase;
    rt::Text ValueNear;
    rt::Text Lat;
    rt::Text Lon;

    static std::vector<rt::RecordField> recordFields();
};

}
