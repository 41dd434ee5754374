/*
 * Posts a new listing, checking the transport first only when the record carries a password.
 */
#include "src/client/webservice/restServices/PutCase.h"

#include "src/client/support/SecretTransport.h"

namespace app {

PutCase::PutCase()
    : RestZorvServiceCaller("PutCase", std::make_shared<RequestedNothing>(),
        { .offlineDataIsOK = false, .instantOfflineData = false, .useGetMethod = false })
{
}

void PutCase::load(std::shared_ptr<PutCaseRequest> const& request)
{
    // A null request, or an absent or empty Password, counts as no password and goes straight to
    // loadParam.
    bool const hasPassword = request && request->Password && !request->Password->empty();
    if (hasPassword && !SecretTransport::canCarry(pureRequest().url)) {
        cansel();
        SecretTransport::refuse(*this);
        return;
    }
    loadParam(request);
}

}
