/*
 * Exposes the request's single member under the key a1.
 */
#include "src/client/webservice/types/GetCityRequest.h"

namespace app {

std::vector<rt::RecordField> GetCityRequest::recordFields()
{
    using R = GetCityRequest;
    return {
        rt::field("a1", &R::a1),
    };
}

}
