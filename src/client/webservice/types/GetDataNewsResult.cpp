/*
 * Converts a news entry to a display row and names its record keys.
 */
#include "src/client/webservice/types/GetDataNewsResult.h"

#include <string>

namespace app {

LinkData GetDataNewsResult::linkData()
{
    LinkData row;
    // The date serves as the row's name; the subject is reachable only through dynamicData.
    row.name = DateNews.value_or("");
    row.iconURL = ImageNews.value_or("");
    row.id = std::to_string(IdNews);
    // Requires shared_ptr ownership of the record.
    row.dynamicData = shared_from_this();
    return row;
}

std::vector<rt::RecordField> GetDataNewsResult::recordFields()
{
    using R = GetDataNewsResult;
    return {
        rt::field("IdNews", &R::IdNews),
        rt::field("DateNews", &R::DateNews),
        rt::field("SubjectNews", &R::SubjectNews),
        rt::field("ImageNews", &R::ImageNews),
    };
}

}
