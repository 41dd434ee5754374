/*
 * Binds a deal kind's id and name to the keys IdKindRequest and NameKindRequest.
 */
#include "src/client/webservice/types/GetDataRequestKindResult.h"

namespace app {

std::vector<rt::RecordField> GetDataRequestKindResult::recordFields()
{
    using R = GetDataRequestKindResult;
    return {
        rt::field("IdKindRequest", &R::IdKindRequest),
        rt::field("NameKindRequest", &R::NameKindRequest),
    };
}

}
