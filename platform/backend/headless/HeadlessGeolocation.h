#pragma once

#include "platform/core/EventLoop.h"
#include "platform/device/Geolocation.h"
#include "platform/device/Signal.h"

namespace rt {

// A position sensor driven by the test: report() reaches every watcher on a later turn.
class HeadlessGeolocation final : public Geolocation {
public:
    explicit HeadlessGeolocation(EventLoop& loop);

    bool isSupported() const override { return m_supported; }
    void setSupported(bool supported) { m_supported = supported; }
    Subscription watch(std::function<void(GeoPosition const&)> onUpdate) override;

    void report(GeoPosition const& position);
    std::size_t watcherCount() const { return m_updates.connectionCount(); }

private:
    EventLoop& m_loop;
    bool m_supported { true };
    Signal<GeoPosition> m_updates;
    std::vector<Subscription> m_pending;
};

}
