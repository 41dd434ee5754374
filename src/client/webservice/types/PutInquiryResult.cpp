/*
 * Describes the inquiry answer, a record with the one field Result.
 */
#include "src/client/webservice/types/PutInquiryResult.h"

namespace app {

std::vector<rt::RecordField> PutInquiryResult::recordFields()
{
    using R = PutInquiryResult;
    return {
        rt::field("Result", &R::Result),
    };
}

}
