/*
 * Ties the keys fID and CabinetName to the members of a cabinet entry.
 */
#include "src/client/webservice/types/GetCabinetResult.h"

namespace app {

std::vector<rt::RecordField> GetCabinetResult::recordFields()
{
    using R = GetCabinetResult;
    return {
        rt::field("fID", &R::fID),
        rt::field("CabinetName", &R::CabinetName),
    };
}

}
