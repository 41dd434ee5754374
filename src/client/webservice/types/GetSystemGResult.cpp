/*
 * Binds fID and SystemGName, which together make one heating system entry.
 */
#include "src/client/webservice/types/GetSystemGResult.h"

namespace app {

std::vector<rt::RecordField> GetSystemGResult::recordFields()
{
    using R = GetSystemGResult;
    return {
        rt::field("fID", &R::fID),
        rt::field("SystemGName", &R::SystemGName),
    };
}

}
