#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the kitchen type list.
struct GetKitchenResult : rt::RecordOf<GetKitchenResult> {
    std::int32_t fID = 0;
    rt::Text KitchenName;

    static std::vector<rt::RecordField> recordFields();
};

}
