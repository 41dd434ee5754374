#pragma once

#include <memory>

namespace rt {
class EventLoop;
class FileRoots;
class HttpClient;
class LocalStores;
}

namespace app {

// The runtime services behind the app's static facades (stores, file roots, HTTP, the loop).
// The host installs them once at start-up; tests install fresh ones per case. Facades that
// keep a store for the run open it again after a new install (see generation()).
class AppRuntime {
public:
    struct Services {
        rt::EventLoop* loop = nullptr;
        std::shared_ptr<rt::LocalStores> stores;
        std::shared_ptr<rt::FileRoots> roots;
        std::shared_ptr<rt::HttpClient> http;
    };

    AppRuntime() = delete;

    static void install(Services services);
    static Services const& services();
    static rt::EventLoop& loop();
    static rt::LocalStores& stores();
    static rt::FileRoots& roots();
    static rt::HttpClient& http();
    // Changes with every install.
    static unsigned generation();
};

}
