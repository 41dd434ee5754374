#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/PutCaseRequest.h"

#include <memory>

namespace app {

// Sends a new listing as a JSON body. Any answer that decodes, or a bare true, is a success;
// nothing of it is bound. Never cached: a failure is always "CONNECTION_ERROR".
class PutCase : public RestZorvServiceCaller {
public:
    PutCase();

    // A record still carrying a password is refused ("SERVER_ERROR") unless the service is
    // reached over https or on this machine.
    void load(std::shared_ptr<PutCaseRequest> const& request);
};

}
