/*
 * Fills a display row from a news search hit, with the date as name, the image as icon and the hit
 * itself as payload, and names the record keys.
 */
#include "src/client/webservice/types/GetDataNewsSearchResult.h"

#include <string>

namespace app {

LinkData GetDataNewsSearchResult::linkData()
{
    LinkData row;
    row.name = DateNews.value_or("");
    row.iconURL = ImageNews.value_or("");
    row.id = std::to_string(IdNews);
    row.dynamicData = shared_from_this();
    return row;
}

std::vector<rt::RecordField> GetDataNewsSearchResult::recordFields()
{
    using R = GetDataNewsSearchResult;
    return {
        rt::field("IdNews", &R::IdNews),
        rt::field("DateNews", &R::DateNews),
        rt::field("SubjectNews", &R::SubjectNews),
        rt::field("ImageNews", &R::ImageNews),
    };
}

}
