#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// The listing code (IdCase) whose details are asked for.
struct GetFileInformationRequest : rt::RecordOf<GetFileInformationRequest> {
    double a1 = rt::NaN;

    static std::vector<rt::RecordField> recordFields();
};

}
