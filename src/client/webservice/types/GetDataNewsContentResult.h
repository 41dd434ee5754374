/*
 * Holds one complete news item, with each text member optional.
 */
#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One news item; BodyNews is markup.
struct GetDataNewsContentResult : rt::RecordOf<GetDataNewsContentResult> {
    std::int32_t IdNews = 0;
    // Kept as text, so nothing here parses or checks the date.
    rt::Text DateNews;
    rt::Text SubjectNews;
    rt::Text BodyNews;
    rt::Text ImageNews;

    static std::vector<rt::RecordField> recordFields();
};

}
