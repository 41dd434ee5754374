/*
 * Binds fID and ServiceName, the two fields of a toilet or bathroom type.
 */
#include "src/client/webservice/types/GetServiceResult.h"

namespace app {

std::vector<rt::RecordField> GetServiceResult::recordFields()
{
    using R = GetServiceResult;
    return {
        rt::field("fID", &R::fID),
        rt::field("ServiceName", &R::ServiceName),
    };
}

}
