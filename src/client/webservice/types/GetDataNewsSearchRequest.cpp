/*
 * Binds the news search's only member to the key a1.
 */
#include "src/client/webservice/types/GetDataNewsSearchRequest.h"

namespace app {

std::vector<rt::RecordField> GetDataNewsSearchRequest::recordFields()
{
    using R = GetDataNewsSearchRequest;
    return {
        rt::field("a1", &R::a1),
    };
}

}
