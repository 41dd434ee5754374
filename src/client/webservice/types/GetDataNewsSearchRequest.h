#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// A news search: a1 the phrase.
struct GetDataNewsSearchRequest : rt::RecordOf<GetDataNewsSearchRequest> {
    rt::Text a1;

    static std::vector<rt::RecordField> recordFields();
};

}
