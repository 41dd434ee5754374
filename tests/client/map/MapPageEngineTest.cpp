/*
 * Runs the map page in a real web engine and checks what it draws, what it reports back and what
 * remains after it is hidden. The fixture builds the application context, points the tile address
 * at a loopback server and puts a target sprite on the stage. A test calls show() first, because
 * view() and the helpers built on it need the map created there. Map events collect in m_loads,
 * m_reports and m_selected, while scripts evaluated in the page read its own state. Answers arrive
 * later, so the tests pump the shared event loop until a condition holds.
 */
#include "src/client/map/AddMarker.h"
#include "src/client/map/MapEvent.h"
#include "src/client/map/Marker.h"
#include "src/host/AppContext.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"

#include "platform/backend/sdl/SdlDevice.h"
#include "platform/backend/sdl/WpeWebView.h"
#include "platform/core/Number.h"
#include "platform/core/RealEventLoop.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/XmlReader.h"

#include "tests/support/GoldenImage.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/WebEngineProcesses.h"

#include <gtest/gtest.h>

#include <optional>

namespace app::test {
namespace {

    constexpr double limitMs = 20000;

    // The map page in the real engine, headless, offline: the tile address is a loopback server
    // that has no tiles, so the map is plain with its markers, as a user sees it offline.
    class MapPageEngineTest : public ::testing::Test {
    protected:
        MapPageEngineTest()
        {
            // These folders must exist before the context is built, because their paths are handed
            // to it just below.
            for (char const* name : { "storage", "documents", "temporary" })
                std::filesystem::create_directories(m_folder / name);
            m_context.emplace(AppContextSetup {
                .loop = m_loop,
                .device = m_device,
                .stage = m_stage,
                .folders = {
                    .application = ZORV_SOURCE_ROOT,
                    .storage = m_folder / "storage",
                    .documents = m_folder / "documents",
                    .temporaryBase = m_folder / "temporary",
                },
                .storesFolder = m_folder / "stores",
            });
            Contents::setUp({});
            // The braces stay literal here: the page fills in zoom, column and row itself. The
            // "/tiles/" prefix is what the first test looks for in the recorded requests.
            auto tiles = rt::XmlReader::parse(
                "<config><mapTiles>" + m_tiles.url("/tiles/{z}/{x}/{y}.png") + "</mapTiles></config>");
            Contents::config()->apply(tiles.value());
            m_target = std::make_shared<rt::Sprite>();
            m_stage->addChild(m_target);
        }

        ~MapPageEngineTest() override
        {
            // Subscriptions go first, so the listeners that capture this no longer run while the
            // map closes.
            m_bag.clear();
            // The map is null when a test ends before show() has created it. After the hiding test
            // this is a second hideMap() call.
            if (m_map)
                m_map->hideMap();
            m_map.reset();
            // The engine's connections to the tile server end with its processes.
            (void)pump([] { return rt::test::webEngineProcesses().empty(); });
            // Reset by hand, so the context goes while the target sprite, stage, device and loop
            // still exist. Left to member order, m_target would be destroyed before it.
            m_context.reset();
        }

        bool pump(std::function<bool()> const& done) { return rt::test::pumpUntil(m_loop, done, limitMs); }

        // Shows the map and waits until the page has drawn every marker and asked for its tiles.
        void show(std::vector<std::shared_ptr<Marker>> markers, DisplayMapWindow options)
        {
            // Counted before the move below, after which the vector's contents can no longer be
            // relied on.
            auto const count = markers.size();
            m_map = std::make_shared<AddMarker>(std::move(markers));
            // Both listeners are added before setup(), so an event sent early in loading is still
            // counted.
            m_bag.add(m_map->addEventListener(MapEvent::LOAD_COMPELET, [this](rt::Event&) { ++m_loads; }));
            m_bag.add(m_map->addEventListener(MapEvent::GET_MARKER_LIST, [this](rt::Event& event) {
                // Each report appends to both vectors, so m_reports[i] and m_selected[i] describe
                // the same event. The selected marker may be null, as it is after a drag.
                m_reports.push_back(dynamic_cast<MapEvent const&>(event).makerList());
                m_selected.push_back(dynamic_cast<MapEvent const&>(event).marker());
            }));
            m_map->setup(*m_target, std::move(options));
            ASSERT_TRUE(pump([this] { return m_loads > 0; })) << "the map page did not load";
            waitForMarkers(count);
        }

        void waitForMarkers(std::size_t count)
        {
            std::string const drawn = "document.querySelectorAll('.leaflet-marker-icon').length";
            // Each check of the condition runs a script, and evaluate() pumps the same loop inside
            // this pump. Answers are text, so the count is compared as a string; a script error
            // simply fails to match and is tried again.
            ASSERT_TRUE(pump([&] { return evaluate(drawn) == std::to_string(count); }))
                << "markers drawn: " << evaluate(drawn);
            ASSERT_TRUE(pump([this] { return !m_tiles.requests().empty(); })) << "no tile was asked for";
        }

        // Valid only once show() has set up the map, since both the map and its stage are
        // dereferenced unchecked.
        rt::WebView& view() { return *m_map->mapStage(); }

        std::string evaluate(std::string const& script)
        {
            std::optional<std::string> answer;
            auto call = view().evaluateScript(script, [&answer](rt::WebView::ScriptResult const& result) {
                // A script error becomes ordinary text, so it appears in the failure message of
                // whichever comparison receives it.
                answer = result ? result.value() : "error: " + result.error();
            });
            // EXPECT is used because the ASSERT macros only work in functions returning void. The
            // fallback text below then gives the caller something that matches no expected value.
            EXPECT_TRUE(pump([&answer] { return answer.has_value(); })) << "no answer to " << script;
            return answer.value_or("no answer");
        }

        // Where the page shows a marker, in screen pixels.
        rt::Point markerOnScreen(int index)
        {
            // The page answers with a JSON array of x and y relative to the map container, and the
            // view port's origin is added to reach the screen. With a view port at (40, 100), a
            // container point of (160, 120) becomes (200, 220).
            auto const point
                = rt::Value::fromJson(evaluate("(function () { var p = map.latLngToContainerPoint("
                                               "layers["
                    + std::to_string(index) + "].getLatLng()); return [p.x, p.y]; })()"));
            return { view().viewPort().x + point[0].toNumber(), view().viewPort().y + point[1].toNumber() };
        }

        // Frames come only while the page changes: waits until a few of ours pass without one.
        void waitUntilStill()
        {
            auto& engineView = dynamic_cast<rt::WpeWebView&>(view());
            auto last = engineView.drawnFrames();
            auto stillSince = m_loop.frameCount();
            EXPECT_TRUE(pump([&] {
                // Any new engine frame restarts the quiet period. If the last one is seen at loop
                // frame 100, the wait ends at frame 121, the first that is more than 20 later.
                if (engineView.drawnFrames() != last) {
                    last = engineView.drawnFrames();
                    stillSince = m_loop.frameCount();
                }
                return m_loop.frameCount() > stillSince + 20;
            }));
        }

        static DisplayMapWindow optionsAt(rt::Rectangle area)
        {
            DisplayMapWindow options;
            options.area = area;
            return options;
        }

        // Declaration order matters: device and stage are initialised from the loop, so it must
        // come before them, and it is destroyed after them.
        rt::RealEventLoop m_loop;
        rt::test::TemporaryFolder m_folder;
        rt::test::TestServer m_tiles;
        rt::SdlDevice m_device { m_loop, rt::DeviceProfile::named("desktop").value(),
            rt::ApplicationDescriptor::parse("<application><id>a.b</id></application>").value(),
            ZORV_SOURCE_ROOT, {} };
        std::shared_ptr<rt::Stage> m_stage
            = std::make_shared<rt::Stage>(m_loop, rt::Size { 540, 960 }, rt::Size { 540, 960 });
        std::optional<AppContext> m_context;
        std::shared_ptr<rt::Sprite> m_target;
        std::shared_ptr<AddMarker> m_map;
        int m_loads { 0 };
        std::vector<std::vector<std::shared_ptr<Marker>>> m_reports;
        std::vector<std::shared_ptr<Marker>> m_selected;
        rt::SubscriptionBag m_bag;
    };

    std::vector<std::shared_ptr<Marker>> threeListings()
    {
        // A marker's position here is the index used by markerOnScreen() and by the reports. The
        // second label carries markup to show how the page treats it, and the third marker has
        // empty texts.
        return { std::make_shared<Marker>(35.66, 51.35, "1200", "ونک", "آپارتمان ۱۲۰ متری"),
            std::make_shared<Marker>(35.74, 51.42, "1201", "<b>تجریش</b>", "ویلا"),
            std::make_shared<Marker>(35.70, 51.45, "1202", "", "") };
    }

    TEST_F(MapPageEngineTest, threeMarkersDrawOnAPlainMapAndOnlyTilesAreAskedFor)
    {
        auto options = optionsAt({ 0, 0, 320, 240 });
        options.showAllMarker = true;
        options.outLabel = true;
        show(threeListings(), options);
        // Three markers give two labels, because the one with empty texts gets none.
        EXPECT_EQ(evaluate("document.querySelectorAll('.leaflet-tooltip').length"), "2");
        EXPECT_EQ(evaluate("document.querySelectorAll('.leaflet-tooltip b').length"), "0")
            << "labels are text, never HTML";
        // The inner quotes belong to the expected value: a string result comes back in its JSON
        // form.
        EXPECT_EQ(evaluate("document.querySelector('.leaflet-tooltip').textContent"), "\"ونک\"");
        for (auto const& request : m_tiles.requests())
            EXPECT_TRUE(request.path.starts_with("/tiles/")) << request.path;

        // Without this wait the picture could be taken while tiles or markers are still changing
        // the page.
        waitUntilStill();
        auto screen = rt::BitmapData::create(320, 240, { .transparent = false }).value();
        view().drawViewPort(*screen);
        // The page is drawn by the engine's software renderer: text edges may differ a little
        // between builds of its libraries, the layout may not.
        EXPECT_TRUE(matchesGolden(*screen, "map-three-markers",
            { .channel = 40, .pixelShare = 0.02, .reason = "a browser engine's anti-aliasing" }));
    }

    TEST_F(MapPageEngineTest, aClickOnAMarkerComesBackAsSeledted)
    {
        // The map sits away from the stage's corner, so a click sent without the view port's
        // offset would miss the marker.
        auto options = optionsAt({ 40, 100, 320, 240 });
        options.showAllMarker = true;
        options.sendMarkerSelected = true;
        show(threeListings(), options);
        // The default marker picture stands on its point: its middle is 20 pixels above it.
        auto const at = markerOnScreen(1);
        view().sendPointer(rt::PointerAction::Move, at.x, at.y - 20);
        view().sendPointer(rt::PointerAction::Press, at.x, at.y - 20);
        view().sendPointer(rt::PointerAction::Release, at.x, at.y - 20);
        ASSERT_TRUE(pump([this] { return !m_selected.empty(); })) << "no report of the tapped marker";
        ASSERT_TRUE(m_selected[0]);
        EXPECT_EQ(m_selected[0]->getId(), "1201");
        EXPECT_DOUBLE_EQ(m_selected[0]->getLat(), 35.74);
        // The report carries the whole list in its original order, not just the marker that was
        // clicked.
        ASSERT_EQ(m_reports[0].size(), 3u);
        EXPECT_EQ(m_reports[0][2]->getId(), "1202");
        // The report reloaded the page, which is given its state back and draws the markers again.
        waitForMarkers(3);
    }

    TEST_F(MapPageEngineTest, aDragPansAndComesBackAsLoaction)
    {
        auto options = optionsAt({ 0, 0, 320, 240 });
        options.markerAndPanTo = true;
        options.marker = true;
        options.defaultZoom = 14;
        show({ std::make_shared<Marker>(35.70, 51.40) }, options);
        view().sendPointer(rt::PointerAction::Move, 200, 120);
        view().sendPointer(rt::PointerAction::Press, 200, 120);
        for (int step = 1; step <= 10; ++step) {
            // Ten moves take the pointer from x = 200 to x = 100. Waiting for a new loop frame
            // after each one spreads them out, so the page sees a drag and not a single jump.
            view().sendPointer(rt::PointerAction::Move, 200 - 10 * step, 120);
            (void)pump([this, frame = m_loop.frameCount()] { return m_loop.frameCount() > frame; });
        }
        view().sendPointer(rt::PointerAction::Release, 100, 120);
        ASSERT_TRUE(pump([this] { return !m_reports.empty(); })) << "no report after the drag";
        ASSERT_EQ(m_reports[0].size(), 1u);
        auto const& moved = *m_reports[0][0];
        // The map went 100 pixels left, so its centre, where the marker stands, went east.
        EXPECT_GT(moved.getLng(), 51.40 + 0.003);
        // The pointer stayed at y = 120, so latitude should hardly change; the tolerance is about
        // seven pixels at this zoom.
        EXPECT_NEAR(moved.getLat(), 35.70, 0.0005);
        EXPECT_FALSE(m_selected[0]);
        waitForMarkers(1);
        // The reloaded page stands at the reported place (within a pixel, about 1e-4 degrees).
        auto const centre = rt::Value::fromJson(evaluate("[map.getCenter().lat, map.getCenter().lng]"));
        EXPECT_NEAR(centre[0].toNumber(), moved.getLat(), 1e-4);
        EXPECT_NEAR(centre[1].toNumber(), moved.getLng(), 1e-4);
    }

    TEST_F(MapPageEngineTest, hidingTheMapLeavesNoProcessBehind)
    {
        show(threeListings(), optionsAt({ 0, 0, 320, 240 }));
        // Checked first, as otherwise the wait for an empty list would also pass if no engine had
        // ever started.
        EXPECT_FALSE(rt::test::webEngineProcesses().empty());
        // m_map is still held here, so the processes must end because of hideMap() and not because
        // the map is destroyed.
        m_map->hideMap();
        EXPECT_TRUE(pump([] { return rt::test::webEngineProcesses().empty(); }))
            << rt::test::webEngineProcesses().size() << " engine processes left";
    }

}
}
