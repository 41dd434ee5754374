/*
 * Drives a real WPE web view on a real event loop and checks what a page draws, runs, loads,
 * refuses and receives as input. The fixture starts an engine and one attached view for each test,
 * and a load-complete subscription appends the view's location to m_locations, so the length of
 * that list counts the finished loads. The helpers start something asynchronous, then pump m_loop
 * until the list grows or a script answers. Tests that limit files or remote addresses tell the
 * view so before they load the page concerned.
 */
#include "platform/backend/sdl/WpeWebView.h"
#include "platform/core/RealEventLoop.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/io/FileRoots.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/WebEngineProcesses.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rt {
namespace {

    // The real engine, headless: no display is used. Each test waits on real time, bounded.
    class WpeWebViewTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // A fatal failure here ends SetUp and skips the test body, but GoogleTest still runs
            // TearDown, so m_view and m_engine can be null there.
            auto engine = WpeEngine::start(m_loop);
            ASSERT_TRUE(engine) << "the web engine did not start: " << engine.error();
            m_engine = std::move(engine).value();
            m_view = std::make_shared<WpeWebView>(m_engine);
            m_view->setViewPort({ 0, 0, 64, 48 });
            m_view->attach();
            // The location is read at the moment the load completes, so the list keeps the address
            // of each load even after the view moves on.
            m_loads = m_view->onLoadComplete([this] { m_locations.push_back(m_view->location()); });
        }

        void TearDown() override
        {
            // The subscription goes first because its callback captures the fixture and reads
            // m_view. The view is then let go before the engine it was built on.
            m_loads.cancel();
            m_view.reset();
            m_engine.reset();
        }

        // The condition runs again and again while the loop is pumped, so it may do work of its
        // own: tests draw, send input or evaluate scripts in it. The default limit is 20 seconds.
        bool pumpUntil(std::function<bool()> const& done, double limitMs = 20000)
        {
            return test::pumpUntil(m_loop, done, limitMs);
        }

        void loadAndWait(std::string const& url)
        {
            // Counted before the load starts, so a completion is noticed however early it comes. A
            // failed ASSERT only leaves this helper; the calling test goes on with its next line.
            auto const before = m_locations.size();
            m_view->loadUrl(url);
            ASSERT_TRUE(pumpUntil([&] { return m_locations.size() > before; })) << "no load of " << url;
        }

        void loadHtmlAndWait(std::string const& html)
        {
            auto const before = m_locations.size();
            m_view->loadString(html);
            ASSERT_TRUE(pumpUntil([&] { return m_locations.size() > before; })) << "no load of the HTML";
        }

        // The script's value as JSON text, or the error.
        std::string evaluate(std::string const& script)
        {
            // The callback writes here by reference, so answer is declared before call and
            // outlives it. Strings come back with their JSON quotes, a failed script with the
            // prefix "error: ", and a script that stays silent until the limit gives "no answer"
            // besides a test failure.
            std::optional<std::string> answer;
            auto call = m_view->evaluateScript(script, [&](WebView::ScriptResult const& result) {
                answer = result ? result.value() : "error: " + result.error();
            });
            EXPECT_TRUE(pumpUntil([&] { return answer.has_value(); })) << "no answer to " << script;
            return answer.value_or("no answer");
        }

        std::string writePage(std::string const& name, std::string const& html)
        {
            // The name may hold folders: "app/page.html" also creates app, which a test can then
            // allow on its own.
            auto const path = m_folder.path() / name;
            std::filesystem::create_directories(path.parent_path());
            // The stream is a temporary, so the text is flushed and the file closed at the end of
            // this statement, before anyone loads the URL.
            std::ofstream(path) << html;
            return FileRoots::toFileUrl(path);
        }

        // Declared first and so destroyed last, after everything that was started on it.
        RealEventLoop m_loop;
        test::TemporaryFolder m_folder;
        std::shared_ptr<WpeEngine> m_engine;
        std::shared_ptr<WpeWebView> m_view;
        std::vector<std::string> m_locations;
        Subscription m_loads;
    };

    // The page is red with a blue strip over x 32 to 63, so in the 64 pixel view x 10 must be red
    // and x 50 blue.
    TEST_F(WpeWebViewTest, pageDrawsIntoTheViewportAndFollowsItsSize)
    {
        loadHtmlAndWait("<body style='margin:0;background:#ff0000'>"
                        "<div style='position:absolute;left:32px;top:0;width:32px;height:48px;"
                        "background:#0000ff'></div></body>");
        EXPECT_EQ(m_view->location(), "about:blank");
        // Starts as opaque black, so neither expected colour can be there before the page has
        // drawn.
        auto bitmap = BitmapData::create(64, 48, { .transparent = false, .fillColor = 0xFF000000 }).value();
        // A completed load does not mean a painted frame, so every poll draws the view again and
        // looks at the result.
        ASSERT_TRUE(pumpUntil([&] {
            m_view->drawViewPort(*bitmap);
            return bitmap->pixel32(10, 24) == 0xFFFF0000u && bitmap->pixel32(50, 24) == 0xFF0000FFu;
        })) << "the page did not draw: "
            << std::hex << bitmap->pixel32(10, 24);

        // Doubling the width tells a new layout from a stretched picture. Stretching would move
        // the strip to x 64 to 127, making x 70 blue and x 40 red, the reverse of what is
        // expected.
        m_view->setViewPort({ 0, 0, 128, 48 });
        ASSERT_TRUE(pumpUntil([&] {
            // A new bitmap for each poll, so no pixel of an earlier frame can satisfy the check.
            auto wide = BitmapData::create(128, 48, { .transparent = false }).value();
            m_view->drawViewPort(*wide);
            // At the new size the blue strip stays 32 pixels wide: the page laid out again.
            return wide->pixel32(70, 24) == 0xFFFF0000u && wide->pixel32(40, 24) == 0xFF0000FFu;
        })) << "the page did not follow the new viewport";
    }

    TEST_F(WpeWebViewTest, scriptsRunAndAnswer)
    {
        loadHtmlAndWait("<title>first</title>");
        EXPECT_EQ(evaluate("1 + 2"), "3");
        EXPECT_EQ(evaluate("document.title"), "\"first\"");
        // JSON has no undefined, so it arrives as a bare word; the string "undefined" would carry
        // quotes.
        EXPECT_EQ(evaluate("undefined"), "undefined");
        EXPECT_TRUE(evaluate("nothing.here").starts_with("error: ")) << "a throwing script is an error";

        // Nothing waits for this URL to run. The evaluation after it must already see the new
        // title, so the two have to take effect in the order they were sent.
        m_view->loadUrl("javascript:document.title = 'second'");
        EXPECT_EQ(evaluate("document.title"), "\"second\"");
        EXPECT_EQ(m_locations.size(), 1u) << "a javascript: URL is no page load";
    }

    TEST_F(WpeWebViewTest, navigationsAreSeenAndRefusedOutsideTheFolders)
    {
        auto const page = writePage("app/page.html", "<title>page</title>");
        // This file really exists, so a failure to open it later comes from the refusal and not
        // from a missing page.
        auto const outside = writePage("elsewhere/other.html", "<title>other</title>");
        m_view->allowFilesIn({ m_folder.path() / "app" });
        loadAndWait(page);
        EXPECT_EQ(m_locations.back(), page);

        // The page reports by going to its own address with a query: a new page load.
        m_view->loadUrl("javascript:window.location.href = window.location.href + '?~%7B%7D'");
        ASSERT_TRUE(pumpUntil([&] { return m_locations.size() == 2; }));
        EXPECT_EQ(m_locations.back(), page + "?~%7B%7D");

        // Both ways out are tried: the page's own script changes its address, then the host asks
        // for the same file directly.
        m_view->loadUrl("javascript:window.location.href = '" + outside + "'");
        m_view->loadUrl(outside);
        EXPECT_EQ(evaluate("document.title"), "\"page\"") << "the page stays where it is";
        EXPECT_EQ(m_view->location(), page + "?~%7B%7D");
        // Still the two loads from before: a refused navigation adds no entry.
        EXPECT_EQ(m_locations.size(), 2u);
    }

    TEST_F(WpeWebViewTest, nothingRemoteLoadsButTheAllowedPrefix)
    {
        test::TestServer server;
        // Both images have a route, so a request for the second would be answered and recorded.
        // Its absence from the list then means it was never sent.
        server.route("/tiles/1.png", { .body = "x", .contentType = "image/png" });
        server.route("/other/2.png", { .body = "x", .contentType = "image/png" });
        auto const page = writePage("app/remote.html",
            "<img src='" + server.url("/tiles/1.png") + "'><img src='" + server.url("/other/2.png")
                + "'><script src='file:///etc/hostname'></script>");
        m_view->allowFilesIn({ m_folder.path() / "app" });
        m_view->allowRemoteOnly({ server.url("/tiles/") });
        loadAndWait(page);
        // Waits for the first request, as the list is filled by the server and may lag behind the
        // page.
        ASSERT_TRUE(pumpUntil([&] { return !server.requests().empty(); }));
        // A further round trip through the page: a blocked load would have been asked by now.
        EXPECT_EQ(evaluate("document.images.length"), "2");
        std::vector<std::string> paths;
        for (auto const& request : server.requests())
            paths.push_back(request.path);
        EXPECT_EQ(paths, (std::vector<std::string> { "/tiles/1.png" }));

        m_view->loadUrl(server.url("/other/page.html"));
        // The answer is trivial; the round trip matters, as it pumps the loop after the refused
        // load before the location is read.
        EXPECT_EQ(evaluate("1"), "1");
        EXPECT_EQ(m_view->location(), page) << "a remote page outside the prefixes is refused";
        // The engine's connections end with its processes; the server then need not wait for them.
        m_view->dispose();
        EXPECT_TRUE(pumpUntil([] { return test::webEngineProcesses().empty(); }, 15000));
    }

    TEST_F(WpeWebViewTest, pointerWheelAndKeysReachThePage)
    {
        // The view sits away from the origin to show that pointer positions are given in the outer
        // space: 110, 210 less the corner 100, 200 reaches the page as 10, 10.
        m_view->setViewPort({ 100, 200, 64, 48 });
        loadHtmlAndWait("<body style='margin:0;height:100%'><input id='field' style='width:60px'>"
                        "<script>var log = [];"
                        "addEventListener('mousedown', e => log.push('down ' + e.clientX + ' ' + e.clientY));"
                        "addEventListener('mouseup', e => log.push('up ' + e.clientX + ' ' + e.clientY));"
                        "addEventListener('wheel', e => log.push('wheel ' + Math.sign(e.deltaY)));"
                        "addEventListener('keydown', e => log.push('key ' + e.key));"
                        "</script></body>");
        ASSERT_TRUE(pumpUntil([&] { return m_view->drawnFrames() > 0; }));
        // Pointer and keys travel apart in the engine: each waits for the one before.
        m_view->sendPointer(PointerAction::Move, 110, 210);
        m_view->sendPointer(PointerAction::Press, 110, 210);
        m_view->sendPointer(PointerAction::Release, 110, 210);
        // evaluate pumps the loop itself, so this wait runs a full script round trip in each poll.
        // Only down and up are logged, not the move, hence the count of 2.
        ASSERT_TRUE(pumpUntil([&] { return evaluate("log.length") == "2"; }))
            << evaluate("JSON.stringify(log)");
        // The engine now and then drops a wheel step that comes right after a click: send it
        // again until one arrives.
        ASSERT_TRUE(pumpUntil([&] {
            // Looks before it sends, so no further wheel step goes out once one has been logged.
            if (evaluate("log.length") != "2")
                return true;
            m_view->sendWheel(120, 220, 0, 3);
            return false;
        })) << evaluate("JSON.stringify(log)");
        ASSERT_TRUE(pumpUntil([&] { return evaluate("log.length") != "2"; }));
        // One press and one release; the page listens to keydown only, so the pair must leave a
        // single entry.
        for (bool pressed : { true, false })
            m_view->sendKey('A', 'a', pressed);
        // A wheel step sent again may still arrive after the key: they travel apart.
        ASSERT_TRUE(pumpUntil([&] { return evaluate("log.includes('key a')") == "true"; }))
            << evaluate("JSON.stringify(log)");
        EXPECT_EQ(evaluate("log.slice(0, 3).join(',')"), "\"down 10 10,up 10 10,wheel 1\"");
        EXPECT_EQ(evaluate("log.filter(entry => entry.startsWith('key')).join(',')"), "\"key a\"");
        // From index 2 on, the number and place of wheel entries are open because steps may have
        // been repeated; anything other than a wheel step or the key is still a failure.
        EXPECT_EQ(
            evaluate("log.every((entry, i) => i < 2 || entry == 'wheel 1' || entry == 'key a')"), "true");
        EXPECT_EQ(evaluate("document.getElementById('field').value"), "\"a\"")
            << "the click focused the field";
        for (bool pressed : { true, false })
            m_view->sendKey(KeyCode::Backspace, 0, pressed);
        // Polled, since the key reaches the page some time after sendKey returns. An empty field
        // reads as two quotes in JSON.
        EXPECT_TRUE(pumpUntil([&] { return evaluate("document.getElementById('field').value") == "\"\""; }));
    }

    TEST_F(WpeWebViewTest, disposedViewLeavesNoProcessBehind)
    {
        loadHtmlAndWait("<title>x</title>");
        // Shows that the process list does see a running engine; without this, the empty list
        // after dispose would prove nothing.
        EXPECT_FALSE(test::webEngineProcesses().empty());
        m_view->dispose();
        EXPECT_TRUE(pumpUntil([] { return test::webEngineProcesses().empty(); }, 15000))
            << test::webEngineProcesses().size() << " engine processes left";
        m_view->loadUrl("about:blank");
        EXPECT_EQ(m_locations.size(), 1u) << "a disposed view loads nothing";
    }

}
}
