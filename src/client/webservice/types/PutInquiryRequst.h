#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <cstdint>
#include <vector>

namespace app {

// An inquiry: a1 type id, a2 e-mail, a3 mobile, a4 the text.
struct PutInquiryRequst : rt::RecordOf<PutInquiryRequst> {
    double a1 = rt::NaN;
    rt::Text a2;
    rt::Text a3;
    rt::Text a4;

    static std::vector<rt::RecordField> recordFields();
};

}
