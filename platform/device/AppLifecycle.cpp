/*
 * Passes on only real changes of idle mode and active state, storing the new state before
 * announcing it, so a handler that reads it back sees the current one.
 */
#include "platform/device/AppLifecycle.h"

namespace rt {

void AppLifecycle::setIdleMode(IdleMode mode)
{
    if (mode == m_idleMode)
        return;
    m_idleMode = mode;
    trace(mode == IdleMode::KeepAwake ? "Device kept awake" : "Device may sleep");
    idleModeChanged(mode);
}

void AppLifecycle::notifyActivated()
{
    if (m_active)
        return;
    m_active = true;
    m_activate.emit();
}

void AppLifecycle::notifyDeactivated()
{
    if (!m_active)
        return;
    m_active = false;
    m_deactivate.emit();
}

}
