/*
 * Ties the keys IdCity and NameCity to a city entry's members.
 */
#include "src/client/webservice/types/GetCityResult.h"

namespace app {

std::vector<rt::RecordField> GetCityResult::recordFields()
{
    using R = GetCityResult;
    return {
        rt::field("IdCity", &R::IdCity),
        rt::field("NameCity", &R::NameCity),
    };
}

}
