/*
 * Lists the number and name that make up a window type entry.
 */
#include "src/client/webservice/types/GetWindowsResult.h"

namespace app {

std::vector<rt::RecordField> GetWindowsResult::recordFields()
{
    using R = GetWindowsResult;
    return {
        rt::field("fID", &R::fID),
        rt::field("WindowsName", &R::WindowsName),
    };
}

}
