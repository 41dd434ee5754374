/*
 * Requests the inquiry kinds, with no request record, and leaves the answer in data for direct
 * reading; only the three offline options reach the base.
 */
#include "src/client/webservice/restServices/GetInquiryType.h"

namespace app {

GetInquiryType::GetInquiryType(CallerOptions options)
    : RestZorvServiceCaller("GetInquiryType", std::make_shared<RequestedList<GetInquiryTypeResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetInquiryTypeResult>())
{
}

void GetInquiryType::load() { loadParam(); }

}
