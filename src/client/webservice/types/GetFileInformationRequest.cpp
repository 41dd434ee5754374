/*
 * Binds the listing code to the key a1; it starts as NaN, not 0.
 */
#include "src/client/webservice/types/GetFileInformationRequest.h"

namespace app {

std::vector<rt::RecordField> GetFileInformationRequest::recordFields()
{
    using R = GetFileInformationRequest;
    return {
        rt::field("a1", &R::a1),
    };
}

}
