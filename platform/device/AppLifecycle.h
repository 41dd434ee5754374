#pragma once

#include "platform/device/Signal.h"

#include <string>
#include <vector>

namespace rt {

enum class IdleMode {
    Normal,
    KeepAwake,
};

// The application's place on the device: activated and deactivated, invoked with arguments,
// and whether the device may sleep. Backends report the events; the app listens.
class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;

    IdleMode idleMode() const { return m_idleMode; }
    void setIdleMode(IdleMode mode);

    Subscription onActivate(std::function<void()> handler) { return m_activate.connect(std::move(handler)); }
    Subscription onDeactivate(std::function<void()> handler)
    {
        return m_deactivate.connect(std::move(handler));
    }
    Subscription onInvoke(std::function<void(std::vector<std::string> const&)> handler)
    {
        return m_invoke.connect(std::move(handler));
    }

    bool isActive() const { return m_active; }
    void notifyActivated();
    void notifyDeactivated();
    void notifyInvoked(std::vector<std::string> const& arguments) { m_invoke.emit(arguments); }

protected:
    virtual void idleModeChanged(IdleMode) { }

private:
    IdleMode m_idleMode { IdleMode::Normal };
    bool m_active { false };
    Signal<> m_activate;
    Signal<> m_deactivate;
    Signal<std::vector<std::string>> m_invoke;
};

}
