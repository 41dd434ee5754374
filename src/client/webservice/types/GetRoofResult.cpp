/*
 * Gives the record layer the number and name of a floor covering.
 */
#include "src/client/webservice/types/GetRoofResult.h"

namespace app {

std::vector<rt::RecordField> GetRoofResult::recordFields()
{
    using R = GetRoofResult;
    return {
        rt::field("fID", &R::fID),
        rt::field("NameRoof", &R::NameRoof),
    };
}

}
