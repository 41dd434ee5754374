/*
 * Describes the subscription answer, a record with the one field Result.
 */
#include "src/client/webservice/types/PutNotificationResult.h"

namespace app {

std::vector<rt::RecordField> PutNotificationResult::recordFields()
{
    using R = PutNotificationResult;
    return {
        rt::field("Result", &R::Result),
    };
}

}
