#pragma once

#include "src/shell/contents/LinkData.h"

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One article search hit.
struct GetDataKnownSearchResult : rt::RecordOf<GetDataKnownSearchResult> {
    std::int32_t IdKnow = 0;
    rt::Text SubjectKnow;

    // The article row: subject as name, id as decimal text, the record as payload.
    LinkData linkData();

    static std::vector<rt::RecordField> recordFields();
};

}
