#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/IoSource.h"
#include "platform/core/Result.h"

#include <glib.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace rt {

// The browser engine of desktop web views: WPE WebKit with wpebackend-fdo's shared-memory
// export (our process needs no EGL; the engine's web process renders with Mesa). GLib's
// default main context, where the engine's callbacks arrive, is pumped as an I/O source of
// our loop, so every callback runs on the loop's thread. Web views keep their engine alive.
class WpeEngine final : public IoSource {
public:
    // Loads the backend and takes the GLib main context; fails with the reason when the
    // engine's libraries cannot start.
    static Result<std::shared_ptr<WpeEngine>> start(EventLoop& loop);
    explicit WpeEngine(EventLoop& loop, std::filesystem::path filterFolder);
    WpeEngine(WpeEngine const&) = delete;
    WpeEngine& operator=(WpeEngine const&) = delete;
    ~WpeEngine() override;

    EventLoop& loop() const { return m_loop; }
    // Where compiled content rules are kept for this run.
    std::filesystem::path const& filterFolder() const { return m_filterFolder; }

    void poll(double maxWaitMs) override;
    bool hasPendingWork() const override { return true; }

private:
    EventLoop& m_loop;
    std::filesystem::path m_filterFolder;
    std::vector<GPollFD> m_fds;
    Subscription m_source;
};

}
