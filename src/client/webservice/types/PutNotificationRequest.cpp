/*
 * Maps the seven alert fields to their members; prices a4 and a7 are whole numbers, a2 and a3
 * doubles.
 */
#include "src/client/webservice/types/PutNotificationRequest.h"

namespace app {

std::vector<rt::RecordField> PutNotificationRequest::recordFields()
{
    using R = PutNotificationRequest;
    return {
        rt::field("a1", &R::a1),
        rt::field("a2", &R::a2),
        rt::field("a3", &R::a3),
        rt::field("a4", &R::a4),
        rt::field("a5", &R::a5),
        rt::field("a6", &R::a6),
        rt::field("a7", &R::a7),
    };
}

}
