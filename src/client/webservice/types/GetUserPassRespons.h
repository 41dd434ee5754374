#pragma once

#include "platform/core/Record.h"

#include <vector>

namespace app {

// The answer to an account check.
struct GetUserPassRespons : rt::RecordOf<GetUserPassRespons> {
    bool Bool = false;

    static std::vector<rt::RecordField> recordFields();
};

}
