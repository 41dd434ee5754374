#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One news item: a1 its IdNews.
struct GetDataNewsContentRequest : rt::RecordOf<GetDataNewsContentRequest> {
    std::int32_t a1 = 0;

    static std::vector<rt::RecordField> recordFields();
};

}
