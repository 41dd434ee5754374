#pragma once

#include <memory>

namespace rt {
class ApplicationDescriptor;
class DeviceProfile;
class EventLoop;
class UrlOpener;
class FileRoots;
class HttpClient;
class LocalStores;
}

namespace app {

// The runtime services behind the app's static facades: loop, stores, file roots, HTTP and
// the device facts. The host installs them once at start-up, tests once per case; facades
// that keep state for the run start afresh after a new install (see generation()).
class AppRuntime {
public:
    struct Services {
        rt::EventLoop* loop = nullptr;
        std::shared_ptr<rt::LocalStores> stores {};
        std::shared_ptr<rt::FileRoots> roots {};
        std::shared_ptr<rt::HttpClient> http {};
        rt::DeviceProfile const* profile = nullptr;
        rt::ApplicationDescriptor const* descriptor = nullptr;
        rt::UrlOpener* urlOpener = nullptr;
    };

    AppRuntime() = delete;

    static void install(Services services);
    static Services const& services();
    static rt::EventLoop& loop();
    static rt::LocalStores& stores();
    static rt::FileRoots& roots();
    static rt::HttpClient& http();
    static rt::DeviceProfile const& profile();
    static rt::ApplicationDescriptor const& descriptor();
    static rt::UrlOpener& urlOpener();
    // Changes with every install.
    static unsigned generation();
};

}
