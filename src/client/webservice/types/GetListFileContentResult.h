#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <memory>

namespace app {

// One search hit, also the listing summary that lists and the favourites store carry; the
// field names and types are a stored format.
struct GetListFileContentResult : rt::RecordOf<GetListFileContentResult> {
    double IdCase = rt::NaN;
    rt::Text Picture1;
    double Metraj = rt::NaN;
    double Price1 = rt::NaN;
    double Price2 = rt::NaN;
    std::int32_t Floor = 0;
    double CountBed = rt::NaN;
    rt::Text Parking;
    rt::Text Elevator;
    rt::Text Storage;

    std::shared_ptr<GetListFileContentResult> clone() const;

    static std::vector<rt::RecordField> recordFields();
};

}
