/*
 * Lists the two fields of a kitchen entry, its number and its name.
 */
#include "src/client/webservice/types/GetKitchenResult.h"

namespace app {

std::vector<rt::RecordField> GetKitchenResult::recordFields()
{
    using R = GetKitchenResult;
    return {
        rt::field("fID", &R::fID),
        rt::field("KitchenName", &R::KitchenName),
    };
}

}
