/*
 * Names the two fields of a facade entry for the record layer.
 */
#include "src/client/webservice/types/GetNamaResult.h"

namespace app {

std::vector<rt::RecordField> GetNamaResult::recordFields()
{
    using R = GetNamaResult;
    return {
        rt::field("fID", &R::fID),
        rt::field("NamaName", &R::NamaName),
    };
}

}
