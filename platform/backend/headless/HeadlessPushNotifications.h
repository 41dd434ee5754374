#pragma once

#include "platform/core/EventLoop.h"
#include "platform/device/PushNotifications.h"
#include "platform/device/Signal.h"

#include <vector>

namespace rt {

// A push extension driven by the test: it records initialisations (the ids are kept in memory,
// never traced) and delivers scripted callbacks on a later turn.
class HeadlessPushNotifications final : public PushNotifications {
public:
    explicit HeadlessPushNotifications(EventLoop& loop);

    bool isSupported() const override { return m_supported; }
    void setSupported(bool supported) { m_supported = supported; }
    bool isAvailable() const override { return m_available; }
    void setAvailable(bool available) { m_available = available; }
    void initialise(PushInitialisation const& settings) override;
    Subscription onCallback(std::function<void(PushCallback const&)> handler) override;

    // The callback's type text is filled from its kind when empty.
    void deliver(PushCallback callback);
    std::vector<PushInitialisation> const& initialisations() const { return m_initialisations; }
    std::size_t handlerCount() const { return m_callbacks.connectionCount(); }

private:
    EventLoop& m_loop;
    bool m_supported { true };
    bool m_available { true };
    std::vector<PushInitialisation> m_initialisations;
    Signal<PushCallback> m_callbacks;
    std::vector<Subscription> m_pending;
};

}
