/*
 * Sends a subscription request and reads acceptance from the first record of the answer.
 */
#include "src/client/webservice/restServices/PutNotification.h"

namespace app {

PutNotification::PutNotification(CallerOptions options)
    : RestZorvServiceCaller("PutNotification", std::make_shared<RequestedList<PutNotificationResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<PutNotificationResult>())
{
}

void PutNotification::load(std::shared_ptr<PutNotificationRequest> const& request) { loadParam(request); }

// No records means not accepted, and the short circuit keeps front() from being called on an empty
// list.
bool PutNotification::isAccepted() const { return !data->empty() && data->front()->Result == 0; }

}
