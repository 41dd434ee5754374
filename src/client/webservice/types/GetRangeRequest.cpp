/*
 * Describes the district request, whose single field is a1.
 */
#include "src/client/webservice/types/GetRangeRequest.h"

namespace app {

std::vector<rt::RecordField> GetRangeRequest::recordFields()
{
    using R = GetRangeRequest;
    return {
        rt::field("a1", &R::a1),
    };
}

}
