/*
 * Builds the services of one run, publishes the context through a static pointer and takes
 * everything apart in a fixed order. The pointer is set at the end of the constructor and cleared
 * at the end of the destructor, so current() still answers while facade states and the HTTP client
 * end. The loop and the device are held by reference and must outlive the context.
 */
#include "src/host/AppContext.h"

#include "platform/core/Trace.h"

#include "platform/device/DeviceServices.h"
#include "platform/display/Stage.h"
#include "platform/io/HttpClient.h"
#include "platform/io/LocalStores.h"

#include <cassert>

namespace app {

namespace {

    AppContext* s_current = nullptr;

}

AppContext::AppContext(AppContextSetup setup)
    : m_loop(setup.loop)
    , m_device(setup.device)
    , m_stage(std::move(setup.stage))
    , m_roots(std::make_unique<rt::FileRoots>(std::move(setup.folders)))
    , m_stores(std::make_unique<rt::LocalStores>(std::move(setup.storesFolder)))
    , m_http(std::make_unique<rt::HttpClient>(m_loop))
{
    assert(m_stage && "the host hands the app its stage");
    assert(!s_current && "one app context at a time");
    s_current = this;
}

AppContext::~AppContext()
{
    // Newest state first; a state that reaches a facade while it ends may add another.
    while (!m_facadeStates.empty()) {
        // Taken out of the vector first and destroyed at the end of the pass, so facadeState() can
        // append while that destructor runs.
        auto last = std::move(m_facadeStates.back());
        m_facadeStates.pop_back();
    }
    m_http.reset();
    // Nothing set during the run is lost at its end.
    if (auto flushed = m_stores->flushAll(); !flushed)
        rt::trace("AppContext: cannot write the stores:", flushed.error().message);
    m_stores.reset();
    m_roots.reset();
    s_current = nullptr;
}

AppContext& AppContext::current()
{
    assert(s_current && "the host builds the app context before the app runs");
    return *s_current;
}

bool AppContext::exists() { return s_current != nullptr; }

rt::DeviceProfile const& AppContext::profile() const { return m_device.profile(); }

rt::ApplicationDescriptor const& AppContext::descriptor() const { return m_device.descriptor(); }

rt::UrlOpener& AppContext::urlOpener() const { return m_device.urlOpener(); }

}
