/*
 * Binds the search request's only member to the key a1.
 */
#include "src/client/webservice/types/GetDataKnownSearchRequest.h"

namespace app {

std::vector<rt::RecordField> GetDataKnownSearchRequest::recordFields()
{
    using R = GetDataKnownSearchRequest;
    return {
        rt::field("a1", &R::a1),
    };
}

}
