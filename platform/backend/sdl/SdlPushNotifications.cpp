/*
 * Ignores the setup values and only reports a stub.
 */
#include "platform/backend/sdl/SdlPushNotifications.h"

#include "platform/core/Trace.h"

namespace rt {

void SdlPushNotifications::initialise(PushInitialisation const&)
{
    stub("push notifications on the desktop");
}

}
