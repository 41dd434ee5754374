#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// An article search: a1 the phrase.
struct GetDataKnownSearchRequest : rt::RecordOf<GetDataKnownSearchRequest> {
    rt::Text a1;

    static std::vector<rt::RecordField> recordFields();
};

}
