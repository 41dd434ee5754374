/*
 * Tests the map field: which position it opens at, how marker reports from the map page reach the
 * draft, and how it waits for the device's position. Each test calls open, which starts the app,
 * binds a fresh draft and puts the field on a page; tests of the map then call showMap, after
 * which a headless web view plays the map page. Reports go in as JSON through pageReports, and
 * results are read from the draft, the page state and the recorded change events. Tests that call
 * open more than once drop the field and stop the app between rounds.
 */
#include "tests/screens/ScreensRun.h"

#include "src/client/map/AddMarker.h"
#include "src/client/map/GeoLocation.h"
#include "src/client/webservice/types/PutCaseRequest.h"
#include "src/screens/components/ComponentManager.h"
#include "src/screens/components/ComponentManagerEvent.h"
#include "src/screens/components/GPS.h"
#include "src/screens/support/FormState.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/shell/support/ShellArtwork.h"
#include "src/toolkit/Obj.h"

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/core/Trace.h"
#include "platform/device/GeoPosition.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/Renderer.h"
#include "tests/support/EscapedReport.h"

#include <cmath>

namespace app::test {

namespace {

    class GPSTest : public ScreensRun {
    protected:
        ~GPSTest() override
        {
            // Either pointer may be null here, since tests that loop reset the field themselves,
            // and either clip may already be off its parent.
            for (rt::DisplayObject* clip : { static_cast<rt::DisplayObject*>(m_field.get()),
                     static_cast<rt::DisplayObject*>(m_page.get()) }) {
                if (clip && clip->parent())
                    clip->parent()->removeChild(*clip);
            }
            m_field.reset();
        }

        // The field on the stage with a fresh draft bound to the form.
        void open(std::string const& profile = "desktop", rt::Value initial = rt::Value())
        {
            startHome(profile);
            m_draft = std::make_shared<PutCaseRequest>();
            std::make_shared<ComponentManager>()->setup(m_draft, initial);
            m_field = std::dynamic_pointer_cast<GPS>(ShellArtwork::create("zorvane.components.GPS"));
            ASSERT_TRUE(m_field);
            m_field->setName("page_7_mc");
            m_field->setY(112);
            // Inside a page, as the wizard holds it.
            m_page = std::make_shared<rt::Sprite>();
            m_page->addChild(m_field);
            m_shell->pageManagerObject()->parent()->addChild(m_page);
            m_changes = m_field->addEventListener(
                std::string(ComponentManagerEvent::CHANG), [this](rt::Event& event) {
                    m_changed.push_back(static_cast<ComponentManagerEvent&>(event).componentName());
                });
            settle(2);
            // Counted after settling, so that views the app opens at start are not taken for the
            // field's. newViews subtracts unsigned sizes, so the total must not fall below this
            // count before it is called.
            m_viewsBefore = views().size();
        }
        std::vector<std::shared_ptr<rt::HeadlessWebView>> views() { return m_backend->device().webViews(); }
        // The map's own web view; other views of the app are not the field's.
        std::shared_ptr<rt::HeadlessWebView> view()
        {
            auto const& map = m_field->mapView();
            return map ? std::dynamic_pointer_cast<rt::HeadlessWebView>(map->mapStage()) : nullptr;
        }
        std::size_t newViews() { return views().size() - m_viewsBefore; }
        void pageReports(std::string const& json)
        {
            auto shown = view();
            ASSERT_TRUE(shown);
            rt::test::reportFromPage(*shown, json);
            settle(2);
        }
        // Where the page was last asked to put the marker.
        std::pair<double, double> shownMarker()
        {
            // Reads the first entry of the state meant for the page, whereas a report coming from
            // the page is read from its last entry. The key is spelled the same way in reports.
            // The map must be open.
            auto const& state = m_field->mapView()->pageState();
            auto const& marker = state["loaction"][0];
            return { marker["lat"].toNumber(), marker["lng"].toNumber() };
        }
        std::pair<double, double> draftPosition() const { return { m_draft->Lat, m_draft->Lon }; }
        void devicePosition(double lat, double lng)
        {
            GeoLocation::create()->setup();
            m_backend->device().scriptedGeolocation().report({ .latitude = lat, .longitude = lng });
            settle(2);
        }
        rt::DisplayObject& part(char const* name)
        {
            auto found = Obj::get(name, m_field.get());
            EXPECT_TRUE(found) << name;
            return *found;
        }
        void expectField(std::string const& name)
        {
            auto holder = std::make_shared<rt::Sprite>();
            auto background = std::make_shared<rt::Shape>();
            background->graphics().beginFill(0xF6F3EE);
            background->graphics().drawRect(0, 0, 768, 800);
            holder->addChild(background);
            // The field moves for good from the page to a holder with a plain background, so the
            // picture shows nothing else of the app. Its y goes back to 0 because open placed it
            // at 112.
            m_field->parent()->removeChild(*m_field);
            m_field->setY(0);
            holder->addChild(m_field);
            stage().addChild(holder);
            settle(10);
            rt::Renderer renderer;
            auto shot = renderer.capture(*holder, stage().screenMatrix().a);
            ASSERT_TRUE(shot);
            EXPECT_TRUE(matchesGolden(*shot.value().bitmap, name));
        }

        std::shared_ptr<PutCaseRequest> m_draft;
        std::shared_ptr<rt::Sprite> m_page;
        std::shared_ptr<GPS> m_field;
        // Component names in the order of their change events, so tests can check the order of
        // writes too.
        std::vector<std::string> m_changed;
        std::size_t m_viewsBefore = 0;
        rt::Subscription m_changes;
    };

}

TEST_F(GPSTest, onADesktopTheMapOpensAtTheConfiguredCentreAndWritesIt)
{
    open();
    m_field->showMap();
    settle(2);
    ASSERT_TRUE(m_field->mapView());
    EXPECT_FALSE(part("mapArea_mc").isVisible());
    EXPECT_EQ(draftPosition(), (std::pair { 35.7137559, 51.4149215 }));
    // The events carry the names of the draft's properties, not the clip's name page_7_mc, and Lat
    // comes before Lon.
    EXPECT_EQ(m_changed, (std::vector<std::string> { "Lat", "Lon" }));
    EXPECT_FALSE(part("filedCorrect_mc").isVisible()) << "the position is never in error";

    auto const& options = m_field->mapView()->displayMapWindow();
    EXPECT_TRUE(options.marker);
    EXPECT_TRUE(options.markerAndPanTo);
    EXPECT_FALSE(options.showAllMarker);
    EXPECT_TRUE(options.sendButton);
    EXPECT_EQ(options.defaultZoom, GPS::defaultZoom);
    // The field stands at y 112, so a top edge of 192 puts the map area 80 below the field's
    // origin. Across, 32 + 704 + 32 makes up the 768 width.
    EXPECT_EQ(options.area, (rt::Rectangle { 32, 192, 704, 600 }));
    double const extra = StageManager::stageDelta().height;
    // The extra height is split evenly above and below the 1024 height: with 100 extra, the
    // rectangle runs from -50 to 1074.
    EXPECT_EQ(options.fullScreenArea, (rt::Rectangle { 0, -extra / 2, 768, 1024 + extra }));
    ASSERT_TRUE(view());
    EXPECT_EQ(shownMarker(), (std::pair { 35.7137559, 51.4149215 }));

    // The page's full-screen switch moves the view to the full-screen rectangle and back.
    auto const normal = view()->viewPort();
    pageReports(R"({"loaction":[],"fullScreen":true})");
    auto const full = view()->viewPort();
    EXPECT_NE(full, normal);
    EXPECT_EQ(full.width, stage().screenSize().width);
    pageReports(R"({"loaction":[],"fullScreen":false})");
    EXPECT_EQ(view()->viewPort(), normal);
}

TEST_F(GPSTest, theLastReportedMarkerBecomesThePositionAndIsShownOnTheNextEntry)
{
    open();
    m_field->showMap();
    settle(2);
    pageReports(R"({"loaction":[{"lat":35.1,"lng":51.1},{"lat":35.2,"lng":51.2},{"lat":35.3,"lng":51.3}]})");
    EXPECT_EQ(draftPosition(), (std::pair { 35.3, 51.3 }));
    pageReports(R"({"loaction":[]})");
    EXPECT_EQ(draftPosition(), (std::pair { 35.3, 51.3 })) << "an empty report changes nothing";

    m_field->heideMap();
    EXPECT_FALSE(m_field->mapView());
    EXPECT_TRUE(part("mapArea_mc").isVisible());
    // A differing device position is supplied so that the check can tell which of the two wins.
    devicePosition(36, 52);
    m_field->showMap();
    settle(2);
    EXPECT_EQ(shownMarker(), (std::pair { 35.3, 51.3 })) << "the moved marker, not the device's position";
}

TEST_F(GPSTest, onAPhoneItWaitsForTheDevicePositionAndTheButtonMovesTheMarkerThere)
{
    open("android");
    tapOn(part("setLocatoin_mc"));
    EXPECT_FALSE(m_field->mapView()) << "the button does nothing without a position";

    rt::TraceCapture trace;
    m_field->showMap();
    EXPECT_FALSE(m_field->mapView());
    EXPECT_TRUE(m_field->isWaitingForPosition());
    // The message comes from the first attempt, at once and not after a delay, which is why the
    // capture starts before showMap.
    EXPECT_EQ(trace.lines(), (std::vector<std::string> { "time out" }));
    // A fresh draft holds NaN for an unset latitude, which differs from the stored 0, 0 tested
    // below.
    EXPECT_TRUE(std::isnan(m_draft->Lat)) << "nothing is written while waiting";

    devicePosition(35.75, 51.42);
    // The position must be there before the clock moves: one retry period is just enough for the
    // field's next look.
    m_backend->loop().advance(GPS::retryMs);
    settle(2);
    ASSERT_TRUE(m_field->mapView());
    EXPECT_FALSE(m_field->isWaitingForPosition());
    EXPECT_EQ(draftPosition(), (std::pair { 35.75, 51.42 }));

    pageReports(R"({"loaction":[{"lat":35.9,"lng":51.9}]})");
    // The marker has been moved to 35.9, 51.9, so a new device position shows that the button
    // replaces a marker moved on the page.
    devicePosition(35.76, 51.43);
    tapOn(part("setLocatoin_mc"));
    settle(2);
    ASSERT_TRUE(m_field->mapView());
    EXPECT_EQ(shownMarker(), (std::pair { 35.76, 51.43 }));
    EXPECT_EQ(draftPosition(), (std::pair { 35.76, 51.43 }));
    EXPECT_EQ(newViews(), 1u) << "the earlier map view is gone";
}

TEST_F(GPSTest, leavingTheStepWhileWaitingShowsNoMapLater)
{
    for (bool removed : { false, true }) {
        SCOPED_TRACE(removed ? "the page left the display tree" : "another step was entered");
        open("android");
        m_field->showMap();
        ASSERT_TRUE(m_field->isWaitingForPosition());
        if (removed)
            m_page->parent()->removeChild(*m_page);
        else
            m_field->heideMap();
        devicePosition(35.7, 51.4);
        // Three retry periods, so a retry left running would have found the position and opened a
        // map.
        m_backend->loop().advance(3 * GPS::retryMs);
        settle(2);
        EXPECT_FALSE(m_field->mapView());
        EXPECT_EQ(newViews(), 0u);
        EXPECT_TRUE(std::isnan(m_draft->Lat));
        m_field.reset();
        stop();
    }
}

TEST_F(GPSTest, aStoredPositionIsShownUnlessItIsZeroZeroOrUnset)
{
    struct Case {
        char const* name;
        rt::Value initial;
        std::pair<double, double> shown;
    };
    // Both halves must be present: with Lat 35.6 alone the whole centre is used, not 35.6 paired
    // with the centre's longitude. Whichever position is shown is also written to the draft.
    Case const cases[] = {
        { "chosen before", rt::Value::object({ { "Lat", 35.6 }, { "Lon", 51.3 } }), { 35.6, 51.3 } },
        { "0, 0", rt::Value::object({ { "Lat", 0 }, { "Lon", 0 } }), { 35.7137559, 51.4149215 } },
        { "unset", rt::Value::object({ { "Lat", rt::Value::null() }, { "Lon", rt::Value::null() } }),
            { 35.7137559, 51.4149215 } },
        { "one half only", rt::Value::object({ { "Lat", 35.6 } }), { 35.7137559, 51.4149215 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        open("desktop", c.initial);
        m_field->showMap();
        settle(2);
        ASSERT_TRUE(m_field->mapView());
        EXPECT_EQ(shownMarker(), c.shown);
        EXPECT_EQ(draftPosition(), c.shown);
        m_field.reset();
        stop();
    }
}

TEST_F(GPSTest, withoutAMapAreaShowMapDoesNothing)
{
    open();
    // Made directly and not from the artwork, so it has no mapArea_mc child. It is put beside the
    // real field, so being off the display tree cannot be the reason that no map opens.
    auto bare = std::make_shared<GPS>();
    m_field->parent()->addChild(bare);
    bare->showMap();
    settle(2);
    EXPECT_FALSE(bare->mapView());
    EXPECT_FALSE(bare->isWaitingForPosition());
    EXPECT_EQ(newViews(), 0u);
    bare->parent()->removeChild(*bare);
}

TEST_F(GPSTest, theFieldAtDesktopAndPhoneSizes)
{
    for (char const* profile : { "desktop", "android" }) {
        open(profile);
        expectField(std::string("map-field-") + profile);
        m_field.reset();
        stop();
    }
}

}
