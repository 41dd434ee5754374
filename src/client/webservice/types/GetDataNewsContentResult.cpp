/*
 * Binds the full news item, body included, to its keys; the list row's record has the other four
 * keys but no BodyNews.
 */
#include "src/client/webservice/types/GetDataNewsContentResult.h"

namespace app {

std::vector<rt::RecordField> GetDataNewsContentResult::recordFields()
{
    using R = GetDataNewsContentResult;
    return {
        rt::field("IdNews", &R::IdNews),
        rt::field("DateNews", &R::DateNews),
        rt::field("SubjectNews", &R::SubjectNews),
        rt::field("BodyNews", &R::BodyNews),
        rt::field("ImageNews", &R::ImageNews),
    };
}

}
