#pragma once

#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/screens/support/FormNotices.h"
#include "src/screens/ui/Hints.h"

#include "platform/core/Object.h"
#include "platform/core/SubscriptionBag.h"

#include <functional>
#include <memory>

namespace app {

// The one pending send of a form (a caller never cached): the wait notice while it runs, whose
// back button drops it, then the outcome notice; the no_internet notice on a failure, never a
// repeat. Make it with std::make_shared.
template <typename Caller> class FormSend : public rt::Object {
public:
    ~FormSend() override { cansel(); }

    // Drops a send still pending, then sends the request.
    template <typename Request> void send(std::shared_ptr<Request> const& request)
    {
        cansel();
        m_caller = std::make_shared<Caller>(
            CallerOptions { .offlineDataIsOK = false, .instantOfflineData = false });
        m_listeners.add(m_caller->addEventListener(RestZorvEvent::SERVER_RESULT, this, &FormSend::arrived));
        for (auto type : { RestZorvEvent::CONNECTION_ERROR, RestZorvEvent::SERVER_ERROR })
            m_listeners.add(m_caller->addEventListener(type, this, &FormSend::failed));
        m_caller->load(request);
        ui::Hints::pleaseWait(PopAnswerHandler(std::function<void()>([weak = weak_from_this()] {
            if (auto sending = std::static_pointer_cast<FormSend>(weak.lock()))
                sending->cansel();
        })));
    }

    // A late answer is no longer heard.
    void cansel()
    {
        m_listeners.clear();
        if (m_caller)
            m_caller->cansel();
    }

    std::shared_ptr<Caller> const& caller() const { return m_caller; }

private:
    void arrived(RestZorvEvent&) { FormNotices::showOutcome(m_caller->isAccepted()); }
    void failed(RestZorvEvent&) { ui::Hints::noInternet(); }

    std::shared_ptr<Caller> m_caller;
    rt::SubscriptionBag m_listeners;
};

}
