/*
 * Binds a property kind's id and name to the keys IdKindCase and NameKindCase.
 */
#include "src/client/webservice/types/GetDataRequestCaseResult.h"

namespace app {

std::vector<rt::RecordField> GetDataRequestCaseResult::recordFields()
{
    using R = GetDataRequestCaseResult;
    return {
        rt::field("IdKindCase", &R::IdKindCase),
        rt::field("NameKindCase", &R::NameKindCase),
    };
}

}
