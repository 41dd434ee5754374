/*
 * Binds fID and SystemSName, which together make one cooling system entry.
 */
#include "src/client/webservice/types/GetSystemSResult.h"

namespace app {

std::vector<rt::RecordField> GetSystemSResult::recordFields()
{
    using R = GetSystemSResult;
    return {
        rt::field("fID", &R::fID),
        rt::field("SystemSName", &R::SystemSName),
    };
}

}
