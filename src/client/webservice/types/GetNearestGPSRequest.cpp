/*
 * Describes the search position as two numbers, a1 before a2.
 */
#include "src/client/webservice/types/GetNearestGPSRequest.h"

namespace app {

std::vector<rt::RecordField> GetNearestGPSRequest::recordFields()
{
    using R = GetNearestGPSRequest;
    return {
        rt::field("a1", &R::a1),
        rt::field("a2", &R::a2),
    };
}

}
