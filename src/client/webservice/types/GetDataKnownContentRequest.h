/*
 * Holds the parameter of a request for one article.
 */
#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// One article: a1 its IdKnow.
struct GetDataKnownContentRequest : rt::RecordOf<GetDataKnownContentRequest> {
    // Unsigned here, whereas IdKnow in the results is signed.
    std::uint32_t a1 = 0;

    static std::vector<rt::RecordField> recordFields();
};

}
