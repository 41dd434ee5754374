/*
 * Gives the article request its one key, a1, bound to the member.
 */
#include "src/client/webservice/types/GetDataKnownContentRequest.h"

namespace app {

std::vector<rt::RecordField> GetDataKnownContentRequest::recordFields()
{
    using R = GetDataKnownContentRequest;
    return {
        rt::field("a1", &R::a1),
    };
}

}
