#pragma once

#include "platform/device/AppLifecycle.h"

namespace rt {

// Keeps the desktop's screen saver off while the app asks to stay awake.
class SdlAppLifecycle final : public AppLifecycle {
protected:
    void idleModeChanged(IdleMode mode) override;
};

}
