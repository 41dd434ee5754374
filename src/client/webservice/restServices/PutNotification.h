#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/PutNotificationRequest.h"
#include "src/client/webservice/types/PutNotificationResult.h"

#include <memory>

namespace app {

// Subscribes an e-mail address to new listings that match a search.
class PutNotification : public RestZorvServiceCaller {
public:
    explicit PutNotification(CallerOptions options = {});

    void load(std::shared_ptr<PutNotificationRequest> const& request);
    // Whether the answer holds a record and the first one's Result is 0.
    bool isAccepted() const;

    std::shared_ptr<ResultList<PutNotificationResult>> const data;
};

}
