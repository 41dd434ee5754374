/*
 * Connects one WebKit view to the stage in both directions. Exported buffers arrive through the C
 * callbacks, are copied into m_frame and given back; drawViewPort() scales that copy, and the
 * render hook tells the engine it may draw again. Input goes the other way, as events dispatched
 * to the view backend. Loads are parked in m_pendingLoad while m_rulesReady is false, and
 * navigations are checked against the policy as well. Asynchronous results find the view through a
 * weak Anchor, and tearDown() clears that link before it lets go of the engine objects.
 */
#include "platform/backend/sdl/WpeWebView.h"

#include "platform/backend/sdl/WebContentRules.h"
#include "platform/core/Trace.h"
#include "platform/display/KeyboardEvent.h"

#include <wayland-server.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>

namespace rt {

// Asynchronous calls hold this weakly and test it twice: the lock fails once the view object is
// gone, and view is null once the view was torn down but still exists.
struct WpeWebView::Anchor {
    WpeWebView* view;
};

// What the buffer export calls back with; it lives as long as the engine's view backend.
struct WpeWebView::ExportClient {
    WpeWebView* view { nullptr };
    wpe_view_backend_exportable_fdo* exportable { nullptr };
};

namespace {

    constexpr int leftButton = 1;

    int pixelsOf(double length) { return std::max(1, static_cast<int>(std::lround(length))); }

    // The stage's key codes as the engine's key symbols (those of XKB).
    std::uint32_t keySymbolOf(std::uint32_t keyCode, std::uint32_t charCode)
    {
        // The character goes first because the numbers overlap: code 46 with character 46 is a
        // full stop, while code 46 with no character takes its case below.
        if (charCode != 0)
            return wpe_unicode_to_key_code(charCode);
        switch (keyCode) {
        case KeyCode::Backspace:
            return 0xff08;
        case 9:
            return 0xff09;
        case KeyCode::Enter:
            return 0xff0d;
        case KeyCode::PageUp:
            return 0xff55;
        case 34:
            return 0xff56;
        case 35:
            return 0xff57;
        case KeyCode::Home:
            return 0xff50;
        case 37:
            return 0xff51;
        case 38:
            return 0xff52;
        case 39:
            return 0xff53;
        case 40:
            return 0xff54;
        case 46:
            return 0xffff;
        default:
            break;
        }
        if (keyCode >= 'A' && keyCode <= 'Z')
            return keyCode - 'A' + 'a';
        // Other printable ASCII codes stand for themselves; the rest give 0, which sendKey() takes
        // as nothing to send.
        return keyCode >= 32 && keyCode < 127 ? keyCode : 0;
    }

    // Allocated by evaluate() and freed by scriptDone(). The anchor is held as void because Anchor
    // is private to WpeWebView and this struct is not its friend.
    struct ScriptCall {
        std::weak_ptr<void> anchor;
        std::function<void(WebView::ScriptResult)> done;
    };

    std::string scriptValueOf(WebKitJavascriptResult* result)
    {
        auto* value = webkit_javascript_result_get_js_value(result);
        if (!value || jsc_value_is_undefined(value))
            return "undefined";
        // The answer is JSON text, so a string comes back with its quotes. The buffer is copied
        // before it is freed; a value with no JSON form gives no buffer and reads as undefined.
        char* json = jsc_value_to_json(value, 0);
        std::string text = json ? json : "undefined";
        g_free(json);
        return text;
    }

}

struct WpeCallbacks {
    // Either branch gives the buffer back: takeBuffer() after copying it, the other at once
    // because no view is left to draw it.
    static void shmBuffer(void* data, wpe_fdo_shm_exported_buffer* buffer)
    {
        auto* client = static_cast<WpeWebView::ExportClient*>(data);
        if (client->view)
            client->view->takeBuffer(buffer);
        else
            wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(client->exportable, buffer);
    }

    // Runs when the engine is done with the view backend. A view still attached loses its pointer
    // here, so that it stops dispatching to a destroyed export.
    static void destroyExport(void* data)
    {
        auto* client = static_cast<WpeWebView::ExportClient*>(data);
        if (client->view)
            client->view->m_exportClient = nullptr;
        wpe_view_backend_exportable_fdo_destroy(client->exportable);
        delete client;
    }

    static void loadChanged(WebKitWebView* webView, WebKitLoadEvent event, gpointer self)
    {
        if (event != WEBKIT_LOAD_FINISHED)
            return;
        auto* view = static_cast<WpeWebView*>(self);
        char const* uri = webkit_web_view_get_uri(webView);
        // Posted, so that pageFinished() runs from the loop and not inside WebKit's signal. The
        // address is copied because WebKit owns the string and may replace it before the task
        // runs.
        view->later([view, location = std::string(uri ? uri : "")]() mutable {
            view->pageFinished(std::move(location));
        });
    }

    // Returning true means the decision was made here; false leaves it to WebKit's default
    // handler, which lets an allowed navigation go on.
    static gboolean decidePolicy(
        WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self)
    {
        // Responses are not navigation decisions, so the cast below would not fit them.
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
            return false;
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        char const* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        std::string url = uri ? uri : "";
        auto* view = static_cast<WpeWebView*>(self);
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            // A web view has no windows to open.
            trace("Web view refused to open a window", url.substr(0, 120));
            webkit_policy_decision_ignore(decision);
            return true;
        }
        if (!view->isAllowed(url)) {
            view->traceRefused(url);
            webkit_policy_decision_ignore(decision);
            return true;
        }
        return false;
    }

    static void processTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer)
    {
        trace("Web view's page process ended",
            reason == WEBKIT_WEB_PROCESS_CRASHED ? "(crashed)" : "(out of memory)");
    }

    static void rulesSaved(GObject* store, GAsyncResult* result, gpointer data)
    {
        // Takes over the heap copy made in policyChanged(), so it is freed on every path, even
        // when the view is gone.
        std::unique_ptr<std::weak_ptr<WpeWebView::Anchor>> weak(
            static_cast<std::weak_ptr<WpeWebView::Anchor>*>(data));
        GError* error = nullptr;
        auto* filter = webkit_user_content_filter_store_save_finish(
            WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
        auto anchor = weak->lock();
        if (anchor && anchor->view && filter) {
            webkit_user_content_manager_remove_all_filters(anchor->view->m_contentManager);
            webkit_user_content_manager_add_filter(anchor->view->m_contentManager, filter);
        }
        if (anchor && anchor->view && !filter)
            trace("Web view's content rules did not compile:", error ? error->message : "no reason given");
        if (anchor && anchor->view)
            anchor->view->rulesInstalled(filter != nullptr);
        if (filter)
            webkit_user_content_filter_unref(filter);
        if (error)
            g_error_free(error);
    }

    static void scriptDone(GObject* source, GAsyncResult* result, gpointer data)
    {
        std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
        GError* error = nullptr;
        auto* value = webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        WebView::ScriptResult answer = value
            ? WebView::ScriptResult(scriptValueOf(value))
            : WebView::ScriptResult(fail(std::string(error ? error->message : "failed")));
        if (value)
            webkit_javascript_result_unref(value);
        if (error)
            g_error_free(error);
        // With the view gone or torn down, done is dropped without being called. Otherwise it is
        // posted, so the caller's code runs outside WebKit's completion callback.
        auto anchor = std::static_pointer_cast<WpeWebView::Anchor>(call->anchor.lock());
        if (!anchor || !anchor->view)
            return;
        anchor->view->later(
            [done = std::move(call->done), answer = std::move(answer)]() mutable { done(answer); });
    }

    // Needs no link to the view: it only finishes the call, frees what came back and traces a
    // failure. Cancellation is not traced because tearDown() cancels whatever is still running.
    static void runDone(GObject* source, GAsyncResult* result, gpointer)
    {
        GError* error = nullptr;
        auto* value = webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value)
            webkit_javascript_result_unref(value);
        if (error) {
            if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
                trace("Web view script failed:", error->message);
            g_error_free(error);
        }
    }
};

WpeWebView::WpeWebView(std::shared_ptr<WpeEngine> engine)
    : WebView(engine->loop())
    , m_engine(std::move(engine))
    , m_anchor(std::make_shared<Anchor>(Anchor { this }))
{
    // Static, so the table stays valid for every export created with it.
    static const wpe_view_backend_exportable_fdo_client exportCallbacks {
        .export_buffer_resource = nullptr,
        .export_dmabuf_resource = nullptr,
        .export_shm_buffer = &WpeCallbacks::shmBuffer,
        ._wpe_reserved0 = nullptr,
        ._wpe_reserved1 = nullptr,
    };
    m_exportClient = new ExportClient { .view = this };
    // The client has to exist first, being the user data of the export. The size of 1 by 1 stands
    // until viewPortChanged() sends another.
    m_exportClient->exportable
        = wpe_view_backend_exportable_fdo_create(&exportCallbacks, m_exportClient, 1, 1);
    auto* backend = wpe_view_backend_exportable_fdo_get_view_backend(m_exportClient->exportable);
    // From here the view backend owns the client and the export, and destroyExport() ends both;
    // the view only borrows m_exportClient.
    auto* viewBackend = webkit_web_view_backend_new(backend, &WpeCallbacks::destroyExport, m_exportClient);

    m_context = webkit_web_context_new_ephemeral();
    // No page or process is kept for later: a view's processes end with it.
    webkit_web_context_set_cache_model(m_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    m_contentManager = webkit_user_content_manager_new();
    m_filterStore = webkit_user_content_filter_store_new(m_engine->filterFolder().c_str());
    m_cancellable = g_cancellable_new();
    m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", viewBackend, "web-context",
        m_context, "user-content-manager", m_contentManager, nullptr));
    // No window system reports these states for this view, and WebKit holds back drawing for a
    // page it takes to be hidden.
    wpe_view_backend_add_activity_state(backend,
        wpe_view_activity_state_visible | wpe_view_activity_state_focused
            | wpe_view_activity_state_in_window);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(&WpeCallbacks::loadChanged), this);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(&WpeCallbacks::decidePolicy), this);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(&WpeCallbacks::processTerminated), this);
    m_frameHook = loop().onFrame(FramePhase::Render, [this] { acknowledgeFrame(); });
}

WpeWebView::~WpeWebView() { tearDown(); }

void WpeWebView::disposing() { tearDown(); }

// Called by both disposing() and the destructor; a null m_view marks the work as done, so the
// second call returns at once.
void WpeWebView::tearDown()
{
    if (!m_view)
        return;
    // Cut before cancelling and unreferencing, so that completions arriving during or after them
    // find no view to use.
    m_anchor->view = nullptr;
    m_frameHook.cancel();
    m_tasks.clear();
    g_cancellable_cancel(m_cancellable);
    // The signals carry a bare this pointer, and the WebKit object can outlast this one while
    // others hold a reference, so the handlers have to go first.
    g_signal_handlers_disconnect_by_data(m_view, this);
    if (m_exportClient)
        m_exportClient->view = nullptr;
    g_object_unref(std::exchange(m_view, nullptr));
    g_object_unref(m_filterStore);
    g_object_unref(m_contentManager);
    g_object_unref(m_context);
    g_object_unref(m_cancellable);
    m_frame.clear();
    m_frameWidth = m_frameHeight = 0;
}

void WpeWebView::later(std::function<void()> task)
{
    // Each pending task is kept until it runs, so a long-lived view keeps only what waits.
    auto const id = m_nextTask++;
    m_tasks.emplace(id, loop().post([this, id, task = std::move(task)] {
        m_tasks.erase(id);
        task();
    }));
}

void WpeWebView::takeBuffer(wpe_fdo_shm_exported_buffer* buffer)
{
    auto* shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
    // Between begin and end, libwayland guards the read against the client shrinking its memory
    // pool, which could otherwise crash this process.
    wl_shm_buffer_begin_access(shm);
    int width = wl_shm_buffer_get_width(shm);
    int height = wl_shm_buffer_get_height(shm);
    int stride = wl_shm_buffer_get_stride(shm);
    bool opaque = wl_shm_buffer_get_format(shm) == WL_SHM_FORMAT_XRGB8888;
    auto const* data = static_cast<std::uint8_t const*>(wl_shm_buffer_get_data(shm));
    m_frame.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        auto* row = m_frame.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // Rows are copied one at a time because the buffer may pad them: at width 3 and stride 16,
        // 12 bytes are copied and 4 skipped.
        std::memcpy(row, data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
            static_cast<std::size_t>(width) * 4);
        // XRGB leaves the top byte undefined, so it is filled in: 0x00336699 becomes 0xFF336699.
        if (opaque)
            std::for_each(row, row + width, [](std::uint32_t& pixel) { pixel |= 0xFF000000u; });
    }
    wl_shm_buffer_end_access(shm);
    m_frameWidth = width;
    m_frameHeight = height;
    // Only after the copy, since the engine may draw into the buffer again once it is released.
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(m_exportClient->exportable, buffer);
    ++m_drawnFrames;
    m_frameOwed = true;
}

// Several buffers taken between two renders still get one acknowledgement, and a render with no
// new buffer sends none.
void WpeWebView::acknowledgeFrame()
{
    // Frame-complete is the engine's vsync: sent from our frame, it draws at our rate.
    if (!std::exchange(m_frameOwed, false) || !m_exportClient)
        return;
    wpe_view_backend_exportable_fdo_dispatch_frame_complete(m_exportClient->exportable);
}

void WpeWebView::drawViewPort(std::span<std::uint32_t> argbPixels, int width, int height) const
{
    if (m_frame.empty() || width <= 0 || height <= 0) {
        WebView::drawViewPort(argbPixels, width, height);
        return;
    }
    // Nearest pixels, for the frames drawn before the engine follows a new viewport size.
    for (int y = 0; y < height; ++y) {
        int sourceY = std::min(m_frameHeight - 1, y * m_frameHeight / height);
        for (int x = 0; x < width; ++x) {
            auto index
                = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            // Indexes only grow, so the first one past a short span ends the whole drawing.
            if (index >= argbPixels.size())
                return;
            // Integer division picks the source column: a frame 2 wide drawn 5 wide reads columns
            // 0, 0, 0, 1, 1.
            int sourceX = std::min(m_frameWidth - 1, x * m_frameWidth / width);
            argbPixels[index]
                = m_frame[static_cast<std::size_t>(sourceY) * static_cast<std::size_t>(m_frameWidth)
                    + static_cast<std::size_t>(sourceX)];
        }
    }
}

std::uint32_t WpeWebView::eventTime() const { return static_cast<std::uint32_t>(std::lround(loop().now())); }

void WpeWebView::sendPointer(PointerAction action, double x, double y)
{
    if (!m_exportClient)
        return;
    wpe_input_pointer_event event {};
    event.time = eventTime();
    // The page counts from the viewport's corner: x 130 in a viewport at 100 is sent as 30.
    event.x = static_cast<int>(std::lround(x - viewPort().x));
    event.y = static_cast<int>(std::lround(y - viewPort().y));
    if (action == PointerAction::Move) {
        event.type = wpe_input_pointer_event_type_motion;
    } else {
        m_pressed = action == PointerAction::Press;
        event.type = wpe_input_pointer_event_type_button;
        event.button = leftButton;
        event.state = m_pressed ? 1 : 0;
    }
    // m_pressed lasts between calls, so a move after a press still carries the button and reads as
    // a drag; the release itself is sent without it.
    event.modifiers = m_pressed ? wpe_input_pointer_modifier_button1 : 0;
    wpe_view_backend_dispatch_pointer_event(
        wpe_view_backend_exportable_fdo_get_view_backend(m_exportClient->exportable), &event);
}

void WpeWebView::sendWheel(double x, double y, double deltaX, double deltaY)
{
    if (!m_exportClient)
        return;
    wpe_input_axis_2d_event event {};
    // The 2d flag tells the receiver that the base it is handed is the head of a 2d event, whose
    // axes it may read.
    event.base.type = static_cast<wpe_input_axis_event_type>(
        wpe_input_axis_event_type_mask_2d | wpe_input_axis_event_type_motion_smooth);
    event.base.time = eventTime();
    event.base.x = static_cast<int>(std::lround(x - viewPort().x));
    event.base.y = static_cast<int>(std::lround(y - viewPort().y));
    // The engine's axes run the other way from the page's scroll deltas.
    event.x_axis = -deltaX;
    event.y_axis = -deltaY;
    wpe_view_backend_dispatch_axis_event(
        wpe_view_backend_exportable_fdo_get_view_backend(m_exportClient->exportable), &event.base);
}

void WpeWebView::sendKey(std::uint32_t keyCode, std::uint32_t charCode, bool pressed)
{
    auto symbol = keySymbolOf(keyCode, charCode);
    if (!m_exportClient || symbol == 0)
        return;
    wpe_input_keyboard_event event {};
    event.time = eventTime();
    event.key_code = symbol;
    event.pressed = pressed;
    wpe_view_backend_dispatch_keyboard_event(
        wpe_view_backend_exportable_fdo_get_view_backend(m_exportClient->exportable), &event);
}

void WpeWebView::runScript(std::string const& script)
{
    if (m_view)
        webkit_web_view_run_javascript(
            m_view, script.c_str(), m_cancellable, &WpeCallbacks::runDone, nullptr);
}

void WpeWebView::evaluate(std::string const& script, ScriptCallback done)
{
    if (!m_view)
        return;
    auto* call = new ScriptCall { std::weak_ptr<void>(m_anchor), std::move(done) };
    webkit_web_view_run_javascript(m_view, script.c_str(), m_cancellable, &WpeCallbacks::scriptDone, call);
}

void WpeWebView::startLoad(std::string const& url, std::string const& html)
{
    // Only the latest request is kept: a second load asked for while rules compile replaces the
    // first.
    m_pendingLoad = PendingLoad { url, html };
    if (m_rulesReady)
        startPendingLoad();
}

void WpeWebView::startPendingLoad()
{
    if (!m_view || !m_pendingLoad)
        return;
    // Taken out before loading, so a later rulesInstalled() does not start the same load again.
    auto load = std::move(*m_pendingLoad);
    m_pendingLoad.reset();
    if (load.url.empty())
        webkit_web_view_load_html(m_view, load.html.c_str(), "about:blank");
    else
        webkit_web_view_load_uri(m_view, load.url.c_str());
}

void WpeWebView::startReload()
{
    if (m_view)
        webkit_web_view_reload(m_view);
}

void WpeWebView::viewPortChanged()
{
    if (!m_exportClient)
        return;
    wpe_view_backend_dispatch_set_size(
        wpe_view_backend_exportable_fdo_get_view_backend(m_exportClient->exportable),
        static_cast<std::uint32_t>(pixelsOf(viewPort().width)),
        static_cast<std::uint32_t>(pixelsOf(viewPort().height)));
}

void WpeWebView::policyChanged()
{
    if (!m_view)
        return;
    auto rules = webContentRules(fileFolders(), remotePrefixes());
    if (rules.empty()) {
        webkit_user_content_manager_remove_all_filters(m_contentManager);
        rulesInstalled(true);
        return;
    }
    // Loads wait until the rules are in force; until then nothing loads.
    m_rulesReady = false;
    // g_bytes_new copies the text and the save takes its own reference, so rules and bytes may
    // both end before compiling does.
    auto* bytes = g_bytes_new(rules.data(), rules.size());
    static std::uint64_t ruleSets = 0;
    // The counter is shared by all views because their stores share the engine's folder; equal
    // names would overwrite each other's rules.
    auto identifier = "rules-" + std::to_string(++ruleSets);
    webkit_user_content_filter_store_save(m_filterStore, identifier.c_str(), bytes, m_cancellable,
        &WpeCallbacks::rulesSaved, new std::weak_ptr<Anchor>(m_anchor));
    g_bytes_unref(bytes);
}

void WpeWebView::rulesInstalled(bool installed)
{
    // Rules that do not compile leave the view loading nothing.
    m_rulesReady = installed;
    // After a failure the pending load stays parked, and a later policy that installs will start
    // it.
    if (installed)
        startPendingLoad();
}

}
