/*
 * Decides whether an address may carry a password and reports the refusal when it may not. The two
 * steps are independent: refuse does not check an address itself, so the code that sends must ask
 * canCarry first.
 */
#include "src/client/support/SecretTransport.h"

#include "src/client/restZorvService/ErrorEnum.h"
#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/restZorvService/RestZorvService.h"

#include "platform/core/Trace.h"

namespace app {

bool SecretTransport::canCarry(std::string const& url)
{
    return url.starts_with("https://") || (url.starts_with("http://") && RestZorvService::isLoopback(url));
}

void SecretTransport::refuse(RestZorvServiceCaller& caller)
{
    rt::trace(caller.myId(), "not sent: a password goes only over https or to this machine");
    RestZorvEvent event(RestZorvEvent::SERVER_ERROR, ErrorEnum::InsecureConnection);
    // The caller gets a clone, so the bus dispatch below starts from an event not yet dispatched.
    caller.dispatchEvent(*event.clone());
    RestZorvService::eventDispatcher().dispatchEvent(event);
}

}
