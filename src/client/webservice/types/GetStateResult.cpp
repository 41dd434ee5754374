/*
 * Binds the province's number and name to the field names IdState and NameState.
 */
#include "src/client/webservice/types/GetStateResult.h"

namespace app {

std::vector<rt::RecordField> GetStateResult::recordFields()
{
    using R = GetStateResult;
    return {
        rt::field("IdState", &R::IdState),
        rt::field("NameState", &R::NameState),
    };
}

}
