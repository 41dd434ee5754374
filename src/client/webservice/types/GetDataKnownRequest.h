#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One page of a list: a1 the page number from 1, a2 the page size.
struct GetDataKnownRequest : rt::RecordOf<GetDataKnownRequest> {
    std::uint32_t a1 = 0;
    std::uint32_t a2 = 0;

    static std::vector<rt::RecordField> recordFields();
};

}
