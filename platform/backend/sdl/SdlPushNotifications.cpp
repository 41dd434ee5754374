#include "platform/backend/sdl/SdlPushNotifications.h"

#include "platform/core/Trace.h"

namespace rt {

void SdlPushNotifications::initialise(const PushInitialisation&)
{
    stub("push notifications on the desktop");
}

}
