#pragma once

#include <cstdint>
#include <string>

namespace listing {

// Solar Hijri dates as the service writes them ("1403/07/15", Latin digits).
class PersianCalendar {
public:
    // The date of a day counted from 1970-01-01 (UTC).
    static std::string dateText(std::int64_t daysSinceEpoch);
    static std::int64_t today();
};

}
