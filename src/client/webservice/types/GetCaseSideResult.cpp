/*
 * Ties the keys fID and Name to the members of an entry.
 */
#include "src/client/webservice/types/GetCaseSideResult.h"

namespace app {

std::vector<rt::RecordField> GetCaseSideResult::recordFields()
{
    using R = GetCaseSideResult;
    return {
        rt::field("fID", &R::fID),
        rt::field("Name", &R::Name),
    };
}

}
