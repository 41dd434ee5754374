#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One entry of the deal kind; id 3 is mortgage and rent list.
struct GetDataRequestKindResult : rt::RecordOf<GetDataRequestKindResult> {
    std::int32_t IdKindRequest = 0;
    rt::Text NameKindRequest;

    static std::vector<rt::RecordField> recordFields();
};

}
