/*
 * Binds an article's id, body and view count to keys spelled exactly like the members.
 */
#include "src/client/webservice/types/GetDataKnownContentResult.h"

namespace app {

std::vector<rt::RecordField> GetDataKnownContentResult::recordFields()
{
    using R = GetDataKnownContentResult;
    return {
        rt::field("IdKnow", &R::IdKnow),
        rt::field("BodyKnow", &R::BodyKnow),
        rt::field("CountView", &R::CountView),
    };
}

}
