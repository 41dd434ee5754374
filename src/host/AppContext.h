#pragma once

#include "platform/io/FileRoots.h"

#include <filesystem>
#include <memory>
#include <typeindex>
#include <vector>

namespace rt {
class ApplicationDescriptor;
class DeviceProfile;
class DeviceServices;
class EventLoop;
class HttpClient;
class LocalStores;
class Stage;
class UrlOpener;
}

namespace app {

// What the host hands over: the loop, the device and the stage its backend made, and the
// folders of this installation.
struct AppContextSetup {
    rt::EventLoop& loop;
    rt::DeviceServices& device;
    std::shared_ptr<rt::Stage> stage;
    rt::FileRootFolders folders;
    std::filesystem::path storesFolder;
};

// The services of one run of the app, owned by the host. It is the one global of the app:
// the app's static facades reach it through current(). Built in the order of the members
// (file roots, stores, HTTP client) and torn down in reverse, after the state the facades
// keep for the run, so that their requests are cancelled while the client still runs.
class AppContext {
public:
    explicit AppContext(AppContextSetup setup);
    ~AppContext();
    AppContext(AppContext const&) = delete;
    AppContext& operator=(AppContext const&) = delete;

    // The context of the run; only while one exists (asserted).
    static AppContext& current();
    static bool exists();

    rt::EventLoop& loop() const { return m_loop; }
    rt::Stage& stage() const { return *m_stage; }
    rt::FileRoots& roots() const { return *m_roots; }
    rt::LocalStores& stores() const { return *m_stores; }
    rt::HttpClient& http() const { return *m_http; }
    // The profile, the descriptor, the URL opener and every capability.
    rt::DeviceServices& device() const { return m_device; }
    rt::DeviceProfile const& profile() const;
    rt::ApplicationDescriptor const& descriptor() const;
    rt::UrlOpener& urlOpener() const;

    // What a static facade keeps for the run: made on first use, dropped with the context,
    // so every run (and every test) starts clean.
    template <typename State> State& facadeState()
    {
        for (auto const& slot : m_facadeStates) {
            if (slot->type == typeid(State))
                return static_cast<StateSlot<State>&>(*slot).state;
        }
        auto slot = std::make_unique<StateSlot<State>>();
        State& state = slot->state;
        m_facadeStates.push_back(std::move(slot));
        return state;
    }

private:
    struct Slot {
        explicit Slot(std::type_index slotType)
            : type(slotType)
        {
        }
        virtual ~Slot() = default;
        std::type_index type;
    };
    template <typename State> struct StateSlot final : Slot {
        StateSlot()
            : Slot(typeid(State))
        {
        }
        State state {};
    };

    rt::EventLoop& m_loop;
    rt::DeviceServices& m_device;
    std::shared_ptr<rt::Stage> m_stage;
    std::unique_ptr<rt::FileRoots> m_roots;
    std::unique_ptr<rt::LocalStores> m_stores;
    std::unique_ptr<rt::HttpClient> m_http;
    std::vector<std::unique_ptr<Slot>> m_facadeStates;
};

}
