/*
 * The field is named "bool", a C++ keyword, hence the member Bool.
 */
#include "src/client/webservice/types/GetUserPassRespons.h"

namespace app {

std::vector<rt::RecordField> GetUserPassRespons::recordFields()
{
    using R = GetUserPassRespons;
    return {
        rt::field("bool", &R::Bool),
    };
}

}
