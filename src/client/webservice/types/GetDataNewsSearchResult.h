#pragma once

#include "src/shell/contents/LinkData.h"

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One news search hit.
struct GetDataNewsSearchResult : rt::RecordOf<GetDataNewsSearchResult> {
    std::int32_t IdNews = 0;
    rt::Text DateNews;
    rt::Text SubjectNews;
    rt::Text ImageNews;

    // The news row: date as name, picture as icon, id as decimal text, the record as payload.
    LinkData linkData();

    static std::vector<rt::RecordField> recordFields();
};

}
