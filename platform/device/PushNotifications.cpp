/*
 * Gives each callback kind its fixed text name.
 */
#include "platform/device/PushNotifications.h"

namespace rt {

std::string PushNotifications::kindName(PushCallbackKind kind)
{
    // Without a default case, compilers can warn when a new kind has no name here.
    switch (kind) {
    case PushCallbackKind::AlertDismissed:
        return "alertDismissed";
    case PushCallbackKind::ForegroundNotification:
        return "foregroundNotification";
    case PushCallbackKind::ResumedFromNotification:
        return "resumedFromNotification";
    case PushCallbackKind::TokenRegistered:
        return "tokenRegistered";
    case PushCallbackKind::TokenRegistrationFailed:
        return "tokenRegistrationFailed";
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer.
    return "unknown";
}

}
