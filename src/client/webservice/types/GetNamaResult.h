#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the facade type list.
struct GetNamaResult : rt::RecordOf<GetNamaResult> {
    std::int32_t fID = 0;
    rt::Text NamaName;

    static std::vector<rt::RecordField> recordFields();
};

}
