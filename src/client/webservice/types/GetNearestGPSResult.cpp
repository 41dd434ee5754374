/*
 * Lists the four fields of a nearby listing, all text members, with no conversion to numbers here.
 */
#include "src/client/webservice/types/GetNearestGPSResult.h"

namespace app {

std::vector<rt::RecordField> GetNearestGPSResult::recordFields()
{
    using R = GetNearestGPSResult;
    return {
        rt::field("IdCase", &R::IdCase),
        rt::field("ValueNear", &R::ValueNear),
        rt::field("Lat", &R::Lat),
        rt::field("Lon", &R::Lon),
    };
}

}
