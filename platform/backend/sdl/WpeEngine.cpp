/*
 * Starts the browser engine's shared-memory backend and drives GLib's default main context from
 * the event loop. start() loads the backend, makes a temporary folder and acquires the context
 * before it builds the object, whose constructor registers it as an I/O source. From then on
 * poll() runs GLib's callbacks, until the destructor cancels the source, drains the context,
 * releases it and deletes the folder.
 */
#include "platform/backend/sdl/WpeEngine.h"

#include "platform/core/Trace.h"

#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/wpe.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace rt {

namespace {

    // Debian ships no default backend: without naming it the engine aborts on first use.
    constexpr char const* backendLibrary = "libWPEBackend-fdo-1.0.so.1";

    Result<void> loadBackendOnce()
    {
        // The static runs the loading once per process and keeps its outcome, so a failure is
        // returned again rather than retried.
        static Result<void> const loaded = []() -> Result<void> {
            if (!wpe_loader_init(backendLibrary))
                return fail(std::string("the web engine's backend ") + backendLibrary + " did not load");
            if (!wpe_fdo_initialize_shm())
                return fail(std::string("the web engine's shared-memory export did not start"));
            return {};
        }();
        return loaded;
    }

    Result<std::filesystem::path> makeFilterFolder()
    {
        std::error_code error;
        auto base = std::filesystem::temp_directory_path(error);
        if (error)
            base = "/tmp";
        std::string pattern = (base / "zorv-web-rules-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in pattern, which is then the
        // folder's path.
        if (!mkdtemp(pattern.data()))
            return fail(std::string("no folder for the web view's content rules under ") + base.string());
        return std::filesystem::path(pattern);
    }

}

Result<std::shared_ptr<WpeEngine>> WpeEngine::start(EventLoop& loop)
{
    if (auto loaded = loadBackendOnce(); !loaded)
        return fail(loaded.error());
    auto folder = makeFilterFolder();
    if (!folder)
        return fail(folder.error());
    if (!g_main_context_acquire(g_main_context_default())) {
        // No engine exists yet whose destructor would delete the folder, so it goes here.
        std::error_code ignored;
        std::filesystem::remove_all(folder.value(), ignored);
        return fail(std::string("GLib's main context belongs to another thread"));
    }
    return std::make_shared<WpeEngine>(loop, std::move(folder).value());
}

WpeEngine::WpeEngine(EventLoop& loop, std::filesystem::path filterFolder)
    : m_loop(loop)
    , m_filterFolder(std::move(filterFolder))
    , m_source(loop.addIoSource(*this))
{
}

WpeEngine::~WpeEngine()
{
    m_source.cancel();
    // Let the engine finish what the views' ends started (closing connections, releasing
    // buffers) before the context is handed back.
    for (int turn = 0; turn < 100 && g_main_context_iteration(g_main_context_default(), false); ++turn) { }
    g_main_context_release(g_main_context_default());
    std::error_code ignored;
    std::filesystem::remove_all(m_filterFolder, ignored);
}

void WpeEngine::poll(double maxWaitMs)
{
    // One iteration of GLib's main context with our wait: prepare, query, poll, check,
    // dispatch. The engine's callbacks run inside dispatch.
    auto* context = g_main_context_default();
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    gint timeout = -1;
    gint count = 0;
    while (true) {
        count = g_main_context_query(
            context, priority, &timeout, m_fds.data(), static_cast<gint>(m_fds.size()));
        if (static_cast<std::size_t>(count) <= m_fds.size())
            break;
        // The query reports how many descriptors it needs even when they do not fit: with room for
        // 0 and 3 wanted, the array grows to 3 and the query repeats.
        m_fds.resize(static_cast<std::size_t>(count));
    }
    double wait = std::clamp(maxWaitMs, 0.0, static_cast<double>(INT_MAX));
    if (timeout >= 0)
        wait = std::min(wait, static_cast<double>(timeout));
    // Rounding up keeps a wait of 0.4 ms from becoming a busy poll of 0; with a limit of 16.2 and
    // a GLib timeout of 5 the wait is 5.
    g_poll(m_fds.data(), static_cast<guint>(count), static_cast<gint>(std::ceil(wait)));
    if (g_main_context_check(context, priority, m_fds.data(), count))
        g_main_context_dispatch(context);
}

}
