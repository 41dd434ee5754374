/*
 * Pairs the three district field names with their members; IdArea is listed like the others.
 */
#include "src/client/webservice/types/GetRangeResult.h"

namespace app {

std::vector<rt::RecordField> GetRangeResult::recordFields()
{
    using R = GetRangeResult;
    return {
        rt::field("IdArea", &R::IdArea),
        rt::field("IdRange", &R::IdRange),
        rt::field("NameRange", &R::NameRange),
    };
}

}
