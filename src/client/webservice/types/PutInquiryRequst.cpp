/*
 * Maps the four inquiry fields, a numeric a1 and three texts, to their members.
 */
#include "src/client/webservice/types/PutInquiryRequst.h"

namespace app {

std::vector<rt::RecordField> PutInquiryRequst::recordFields()
{
    using R = PutInquiryRequst;
    return {
        rt::field("a1", &R::a1),
        rt::field("a2", &R::a2),
        rt::field("a3", &R::a3),
        rt::field("a4", &R::a4),
    };
}

}
