#pragma once

#include "platform/backend/sdl/WpeEngine.h"
#include "platform/device/WebView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct wpe_view_backend_exportable_fdo;
struct wpe_fdo_shm_exported_buffer;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitUserContentFilterStore WebKitUserContentFilterStore;
typedef struct _GCancellable GCancellable;

namespace rt {

// A web view with a browser engine (WPE WebKit): pages draw into shared memory that our
// frame composes at the viewport, pointer, wheel and keys reach the page, scripts run, and
// the engine asks the view's policy before every navigation and (through content rules)
// every resource. A frame is acknowledged in our frame's render phase, which paces the
// engine at our frame rate. Each view has its own engine context, so its web and network
// processes end with it.
class WpeWebView final : public WebView {
public:
    using WebView::drawViewPort;

    explicit WpeWebView(std::shared_ptr<WpeEngine> engine);
    ~WpeWebView() override;

    bool drawsPage() const override { return true; }
    void drawViewPort(std::span<std::uint32_t> argbPixels, int width, int height) const override;
    void sendPointer(PointerAction action, double x, double y) override;
    void sendWheel(double x, double y, double deltaX, double deltaY) override;
    void sendKey(std::uint32_t keyCode, std::uint32_t charCode, bool pressed) override;

    // Frames the engine has drawn so far.
    std::uint64_t drawnFrames() const { return m_drawnFrames; }

protected:
    void runScript(std::string const& script) override;
    void evaluate(std::string const& script, ScriptCallback done) override;
    void startLoad(std::string const& url, std::string const& html) override;
    void startReload() override;
    void viewPortChanged() override;
    void policyChanged() override;
    void disposing() override;

private:
    struct Anchor;
    struct ExportClient;
    struct PendingLoad {
        std::string url;
        std::string html;
    };

    // The engine's C callbacks, defined with the engine's types beside the view.
    friend struct WpeCallbacks;

    void takeBuffer(wpe_fdo_shm_exported_buffer* buffer);
    void acknowledgeFrame();
    void rulesInstalled(bool installed);
    void startPendingLoad();
    void later(std::function<void()> task);
    void tearDown();
    std::uint32_t eventTime() const;

    std::shared_ptr<WpeEngine> m_engine;
    std::shared_ptr<Anchor> m_anchor;
    ExportClient* m_exportClient { nullptr };
    WebKitWebContext* m_context { nullptr };
    WebKitUserContentManager* m_contentManager { nullptr };
    WebKitUserContentFilterStore* m_filterStore { nullptr };
    WebKitWebView* m_view { nullptr };
    GCancellable* m_cancellable { nullptr };
    std::vector<std::uint32_t> m_frame;
    int m_frameWidth { 0 };
    int m_frameHeight { 0 };
    std::uint64_t m_drawnFrames { 0 };
    bool m_frameOwed { false };
    bool m_rulesReady { true };
    bool m_pressed { false };
    std::optional<PendingLoad> m_pendingLoad;
    Subscription m_frameHook;
    std::uint64_t m_nextTask { 0 };
    std::map<std::uint64_t, Subscription> m_tasks;
};

}
