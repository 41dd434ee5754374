/*
 * Ties the names IdInquiry and NamedInquiry to the members that hold one inquiry type.
 */
#include "src/client/webservice/types/GetInquiryTypeResult.h"

namespace app {

std::vector<rt::RecordField> GetInquiryTypeResult::recordFields()
{
    using R = GetInquiryTypeResult;
    return {
        rt::field("IdInquiry", &R::IdInquiry),
        rt::field("NamedInquiry", &R::NamedInquiry),
    };
}

}
