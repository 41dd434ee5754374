/*
 * Holds one article's id, text and view count.
 */
#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One article; CountView is not shown.
struct GetDataKnownContentResult : rt::RecordOf<GetDataKnownContentResult> {
    std::int32_t IdKnow = 0;
    // Optional text: an absent body differs from an empty one.
    rt::Text BodyKnow;
    std::int32_t CountView = 0;

    static std::vector<rt::RecordField> recordFields();
};

}
