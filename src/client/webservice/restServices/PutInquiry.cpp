/*
 * Sends an inquiry and judges the outcome from the first record of the answer.
 */
#include "src/client/webservice/restServices/PutInquiry.h"

namespace app {

PutInquiry::PutInquiry(CallerOptions options)
    : RestZorvServiceCaller("PutInquiry", std::make_shared<RequestedList<PutInquiryResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<PutInquiryResult>())
{
}

void PutInquiry::load(std::shared_ptr<PutInquiryRequst> const& request) { loadParam(request); }

// The empty test must stay first because it guards front(); an answer without records counts as
// not accepted.
bool PutInquiry::isAccepted() const { return !data->empty() && data->front()->Result == 0; }

}
