/*
 * Converts an article search hit to a display row and names its record keys.
 */
#include "src/client/webservice/types/GetDataKnownSearchResult.h"

#include <string>

namespace app {

LinkData GetDataKnownSearchResult::linkData()
{
    LinkData row;
    row.name = SubjectKnow.value_or("");
    row.id = std::to_string(IdKnow);
    // The hit must already be held by a shared_ptr for shared_from_this to work.
    row.dynamicData = shared_from_this();
    return row;
}

std::vector<rt::RecordField> GetDataKnownSearchResult::recordFields()
{
    using R = GetDataKnownSearchResult;
    return {
        rt::field("IdKnow", &R::IdKnow),
        rt::field("SubjectKnow", &R::SubjectKnow),
    };
}

}
