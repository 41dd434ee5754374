/*
 * Binds the two paging parameters to the keys a1 and a2.
 */
#include "src/client/webservice/types/GetDataKnownRequest.h"

namespace app {

std::vector<rt::RecordField> GetDataKnownRequest::recordFields()
{
    using R = GetDataKnownRequest;
    return {
        rt::field("a1", &R::a1),
        rt::field("a2", &R::a2),
    };
}

}
