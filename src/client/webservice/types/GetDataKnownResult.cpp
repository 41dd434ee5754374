/*
 * Converts an article list entry to a display row and names its record keys.
 */
#include "src/client/webservice/types/GetDataKnownResult.h"

#include <string>

namespace app {

LinkData GetDataKnownResult::linkData()
{
    LinkData row;
    row.name = SubjectKnow.value_or("");
    row.id = std::to_string(IdKnow);
    // shared_from_this needs the record to be owned by a shared_ptr already.
    row.dynamicData = shared_from_this();
    return row;
}

std::vector<rt::RecordField> GetDataKnownResult::recordFields()
{
    using R = GetDataKnownResult;
    return {
        rt::field("IdKnow", &R::IdKnow),
        rt::field("SubjectKnow", &R::SubjectKnow),
    };
}

}
