/*
 * Gathers the device's services behind one abstract class, so that code can use them without
 * knowing which backend supplies them. Accessors return references to objects the backend keeps,
 * while the two create functions return shared pointers.
 */
#pragma once

#include "platform/device/AppLifecycle.h"
#include "platform/device/ApplicationDescriptor.h"
#include "platform/device/Camera.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Geolocation.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/device/PushNotifications.h"
#include "platform/device/SoundSystem.h"
#include "platform/device/StageTextLayer.h"
#include "platform/device/UrlOpener.h"
#include "platform/device/VideoStream.h"
#include "platform/device/WebView.h"

#include <memory>

namespace rt {

// Everything the app asks of the device, as one backend provides it.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;

    // A reference can't be null, so a backend has to supply an object even for a service it can't
    // perform; Camera, for one, reports that through isSupported.
    virtual DeviceProfile const& profile() const = 0;
    virtual ApplicationDescriptor const& descriptor() const = 0;
    virtual UrlOpener& urlOpener() = 0;
    virtual Camera& camera() = 0;
    virtual PhotoLibrary& photoLibrary() = 0;
    virtual Geolocation& geolocation() = 0;
    virtual PushNotifications& pushNotifications() = 0;
    virtual StageTextLayer& textInput() = 0;
    virtual SoundSystem& sound() = 0;
    virtual AppLifecycle& lifecycle() = 0;
    virtual std::shared_ptr<WebView> createWebView() = 0;
    virtual std::shared_ptr<VideoStream> createVideoStream() = 0;
};

}
