#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// A search alert: a1 location text, a2 deal kind, a3 property kind (-1 all), a4 price (the
// mortgage for deal kind 3), a5 mobile, a6 e-mail, a7 rent; -1 means a price not given.
struct PutNotificationRequest : rt::RecordOf<PutNotificationRequest> {
    rt::Text a1;
    double a2 = rt::NaN;
    double a3 = rt::NaN;
    std::int32_t a4 = 0;
    rt::Text a5;
    rt::Text a6;
    std::int32_t a7 = 0;

    static std::vector<rt::RecordField> recordFields();
};

}
