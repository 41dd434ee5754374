/*
 * Gives the news item request its one key, a1, bound to the member.
 */
#include "src/client/webservice/types/GetDataNewsContentRequest.h"

namespace app {

std::vector<rt::RecordField> GetDataNewsContentRequest::recordFields()
{
    using R = GetDataNewsContentRequest;
    return {
        rt::field("a1", &R::a1),
    };
}

}
