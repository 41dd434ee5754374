/*
 * Plays a freshly written MP4 in the real web engine and asks the page's video element for its
 * size. The file is served from a loopback server, the page made for its address is loaded into a
 * view, and a script is run there again and again until the metadata is in. Load signals and
 * script answers arrive through the event loop, so each wait pumps that loop up to a time limit.
 */
#include "src/viewer/videoShow/StageVideo.h"

#include "platform/backend/sdl/WpeWebView.h"
#include "platform/core/RealEventLoop.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/WebEngineProcesses.h"
#include "tools/media/VideoMaker.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace app::test {
namespace {

    // The video page in the real engine: WPE plays HTML video through GStreamer, so our own
    // MP4 from a loopback server reaches its metadata in the page's video element.
    TEST(StageVideoEngine, theVideoPagePlaysAnMp4FromTheWebInTheRealEngine)
    {
        rt::test::TemporaryFolder folder;
        constexpr std::array<std::uint32_t, 2> colours { 0xFF1F5E78, 0xFFF28C28 };
        ASSERT_FALSE(media::writeVideo(folder / "tour.mp4",
            { .width = 160, .height = 120, .framesPerSecond = 10, .frameCount = 20 },
            media::solidFrames(colours)));
        std::ifstream whole(folder / "tour.mp4", std::ios::binary);
        rt::test::TestServer server;
        server.route("/tour.mp4",
            { .body = std::string((std::istreambuf_iterator<char>(whole)), {}), .contentType = "video/mp4" });

        rt::RealEventLoop loop;
        auto engine = rt::WpeEngine::start(loop);
        ASSERT_TRUE(engine) << "the web engine did not start: " << engine.error();
        auto view = std::make_shared<rt::WpeWebView>(engine.value());
        view->setViewPort({ 0, 0, 320, 240 });
        view->attach();
        int loads = 0;
        auto loaded = view->onLoadComplete([&loads] { ++loads; });
        auto page = StageVideo::pageFor(server.url("/tour.mp4"));
        ASSERT_TRUE(page);
        view->loadString(*page);
        ASSERT_TRUE(rt::test::pumpUntil(
            loop, [&loads] { return loads > 0; }, 20000));

        std::string size;
        // Makes an asynchronous script call look like a plain one by pumping the loop until the
        // answer is in. A script error and a timeout both give an empty text, which the caller
        // takes as not yet.
        auto ask = [&] {
            std::optional<std::string> answer;
            // From readyState 1 on the metadata is loaded; before that videoWidth would be 0.
            auto call = view->evaluateScript("(function(){var v=document.getElementById('showVideo1');return "
                                             "v.readyState>=1?v.videoWidth+'x'+v.videoHeight:'';})()",
                [&answer](
                    rt::WebView::ScriptResult const& result) { answer = result ? result.value() : ""; });
            rt::test::pumpUntil(
                loop, [&answer] { return answer.has_value(); }, 5000);
            return answer.value_or("");
        };
        EXPECT_TRUE(rt::test::pumpUntil(
            loop,
            [&] {
                size = ask();
                // The quotes belong to the answer: the script's string comes back as JSON text.
                return size == "\"160x120\"";
            },
            20000))
            << "the video element reports " << size;
        loaded.cancel();
        // The view goes before the engine and the loop it was built on.
        view.reset();
    }

}
}
