/*
 * Copies each value of a push callback into members of its own, so they stay readable once the
 * callback is gone.
 */
#include "src/client/notification/PNEventManager.h"

#include "platform/device/PushNotifications.h"

namespace app {

PNEventManager::PNEventManager(rt::PushCallback const& callback)
    : alert(callback.alert)
    , badgeValue(callback.badgeValue)
    , errorId(callback.errorId)
    , errorMsg(callback.errorMsg)
    , rawPayload(callback.rawPayload)
    , title(callback.title)
    , token(callback.token)
    , type(callback.type)
{
}

}
