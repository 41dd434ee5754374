#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// The answer to an alert subscription: Result 0 when accepted.
struct PutNotificationResult : rt::RecordOf<PutNotificationResult> {
    std::int32_t Result = 0;

    static std::vector<rt::RecordField> recordFields();
};

}
