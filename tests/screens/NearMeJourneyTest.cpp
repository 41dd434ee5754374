/*
 * Runs the page that shows listings around the user's position, from waiting for a position
 * through the service's answer to the map and its markers. The scripted geolocation supplies the
 * position, faults set on the service shape the answer, and a headless web view stands for the
 * map's page, so a test can both read the script calls made to it and send reports back. Time is
 * moved by hand with advance, which lets the polling, the delayed return and the repeated request
 * be checked on either side of their due moments. The remaining tests cover tapped ids, rows that
 * can't become markers, and leaving the page early.
 */
#include "tests/screens/ScreensRun.h"

#include "src/client/StaticVar.h"
#include "src/client/map/AddMarker.h"
#include "src/client/map/Marker.h"
#include "src/client/webservice/restServices/GetNearestGPS.h"
#include "src/screens/ui/GetNearestGPSUi.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/popForm/PopMenuContent.h"

#include "platform/display/BitmapData.h"
#include "tests/support/EscapedReport.h"

#include <cmath>

namespace app::test {

namespace {

    // Tehran, where the sample service keeps listings; the desktop settings stand near it.
    constexpr rt::GeoPosition tehran { .latitude = 35.7219, .longitude = 51.3347 };

    // Only the TEST_P test may call GetParam. GoogleTest aborts when it is called from the TEST_F
    // tests that share this fixture.
    class NearMeJourney : public ScreensRun, public ::testing::WithParamInterface<std::string> {
    protected:
        std::shared_ptr<GetNearestGPSUi> openNearMe()
        {
            navigate("page_4", 1);
            settle();
            auto near = page<GetNearestGPSUi>();
            EXPECT_TRUE(near);
            return near;
        }
        // Waits for the answer and the map it builds.
        bool mapShown(GetNearestGPSUi const& near)
        {
            bool shown = waitAndSettle([&near] { return near.mapView() != nullptr; });
            settle();
            return shown;
        }
        std::shared_ptr<rt::HeadlessWebView> mapPage()
        {
            // Takes the last view in the device's list, or null when there is none. The shared
            // pointer keeps the view alive for a test that checks isDisposed after the page has
            // let go of it.
            auto views = m_backend->device().webViews();
            return views.empty() ? nullptr : views.back();
        }
        // The page reports the markers it holds with one of them tapped.
        void pageSelects(rt::HeadlessWebView& view, std::string const& id)
        {
            // The id is pasted into the JSON unescaped, so it must not hold a quote or a
            // backslash. The keys are part of the message and have to stay spelled as they are.
            rt::test::reportFromPage(view,
                R"({"loaction":[],"seledted":{"lat":35.7,"lng":51.4,"id":")" + id
                    + R"(","label":"","title":"","icon":null}})");
            settle(60);
        }
        void reportPosition(rt::GeoPosition const& position)
        {
            m_backend->device().scriptedGeolocation().report(position);
            settle(2);
        }
        // The screen with the web view's caption, which names a temporary folder, painted over.
        void expectNearScreen(std::string const& name)
        {
            auto frame = m_backend->screenFrame();
            // In a helper ASSERT_TRUE ends just the helper. The test itself goes on, with the
            // failure recorded.
            ASSERT_TRUE(frame);
            if (auto view = mapPage()) {
                auto port = view->viewPort();
                // The strip covers the view's full width and its top 24 pixels. The view's place
                // is fractional while the bitmap takes whole pixels, hence the rounding: 10.6
                // becomes 11.
                frame.value()->fillRect(
                    { int(std::lround(port.x)), int(std::lround(port.y)), int(std::lround(port.width)), 24 },
                    0xFFD0D0D0);
            }
            EXPECT_TRUE(matchesGolden(*frame.value(), name));
        }
    };

}

TEST_P(NearMeJourney, aReportedPositionShowsTheNearestListingsAndATapOpensOne)
{
    bool desktop = GetParam() == "desktop";
    startHome(GetParam());
    auto near = openNearMe();
    ASSERT_TRUE(near);
    if (!desktop) {
        // No position yet: the page waits and asks nothing.
        m_backend->advance(4'000);
        settle();
        // No caller means that no request has been made, which is stronger than finding no rows.
        EXPECT_FALSE(near->caller());
        expectScreen("screens-near-me-waiting-android");
        reportPosition(tehran);
        m_backend->advance(GetNearestGPSUi::pollMs);
    }
    ASSERT_TRUE(mapShown(*near));
    ASSERT_TRUE(near->caller());
    auto const& rows = *near->caller()->data;
    ASSERT_FALSE(rows.empty());
    auto const& markers = near->markers();
    // Each row gives one marker in the same order, and the user's own position comes last. With
    // five rows there are six markers, the listings at 0 to 4 and "myloc" at 5.
    ASSERT_EQ(markers.size(), rows.size() + 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(markers[i]->getId(), *rows[i]->IdCase);
    EXPECT_EQ(markers.back()->getId(), "myloc");
    auto const& options = near->mapView()->displayMapWindow();
    EXPECT_EQ(options.defaultZoom, 16);
    EXPECT_TRUE(options.sendMarkerSelected);
    EXPECT_EQ(options.fullScreenArea.has_value(), desktop);
    auto view = mapPage();
    ASSERT_TRUE(view);
    ASSERT_FALSE(view->scriptCalls().empty());
    // The latest script call has to name the first listing, which shows that the markers reached
    // the page and not just the app's own list.
    EXPECT_NE(view->scriptCalls().back().find(*rows.front()->IdCase), std::string::npos);
    expectNearScreen("screens-near-me-" + GetParam());

    auto code = *rows.front()->IdCase;
    pageSelects(*view, code);
    EXPECT_EQ(shownPageId(), "page_fileInformation");
    // The code is text in the nearest listings but a number in the details, so "1005" is compared
    // as 1005.0.
    EXPECT_EQ(StaticVar::contentInformation()->IdCase, std::stod(code));
    EXPECT_TRUE(view->isDisposed());
}

INSTANTIATE_TEST_SUITE_P(Sizes, NearMeJourney, ::testing::Values("desktop", "android"));

TEST_F(NearMeJourney, onlyATappedListingCodeOpensTheDetails)
{
    startHome();
    auto near = openNearMe();
    ASSERT_TRUE(near);
    ASSERT_TRUE(mapShown(*near));
    // Parsing alone would not turn all of these away, since std::stod reads "12a" as 12 and "1005
    // " as 1005. The id has to be made of ASCII digits and nothing else, which also rules out the
    // Persian digits at the end.
    for (auto const* id : { "myloc", "12a", "../1005", "", "1005 ", "\u06F1\u06F2" }) {
        SCOPED_TRACE(id);
        auto view = mapPage();
        ASSERT_TRUE(view);
        pageSelects(*view, id);
        EXPECT_EQ(shownPageId(), "page_4");
        EXPECT_TRUE(near->mapView());
        EXPECT_FALSE(view->isDisposed());
    }
}

TEST_F(NearMeJourney, rowsWithoutAListingCodeOrAPositionMakeNoMarker)
{
    struct Case {
        // An absent value (std::nullopt) is a different case from an empty text, and the rows
        // below try both for the id.
        rt::Text id, lat, lon;
        bool marker;
    };
    // Zero and negative coordinates are real positions, so the second row must give a marker. The
    // rows after it spoil one value at a time, so a failure points at the rule that broke.
    Case const cases[] = {
        { "1005", "35.7", "51.4", true },
        { "7", "-0.5", "0", true },
        { "12a", "35.7", "51.4", false },
        { "", "35.7", "51.4", false },
        { std::nullopt, "35.7", "51.4", false },
        { "javascript:alert(1)", "35.7", "51.4", false },
        { "\u06F1\u06F2", "35.7", "51.4", false },
        { "1005", "north", "51.4", false },
        { "1005", "35.7", std::nullopt, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.id.value_or("(none)") + " " + c.lat.value_or("(none)"));
        GetNearestGPSResult row;
        row.IdCase = c.id;
        row.Lat = c.lat;
        row.Lon = c.lon;
        auto marker = GetNearestGPSUi::listingMarker(row);
        // Stops the test on a mismatch. The block below reads c.id and c.lat, which hold values in
        // the rows that expect a marker.
        ASSERT_EQ(marker != nullptr, c.marker);
        if (marker) {
            EXPECT_EQ(marker->getId(), *c.id);
            EXPECT_EQ(marker->getLat(), std::stod(*c.lat));
            EXPECT_FALSE(marker->getIcon());
        }
    }
}

TEST_F(NearMeJourney, withoutAPositionSensorItSaysSoAndGoesBack)
{
    // The sensor has to be switched off before the app is ready, so this test starts the app and
    // waits for it in separate steps instead of using startHome.
    start();
    m_backend->device().scriptedGeolocation().setSupported(false);
    ASSERT_TRUE(m_backend->runTicksUntil([this] { return m_shell->appIsReady(); }, 600));
    settle();
    // Visiting the search page first gives the return a page to go to, which the end of the test
    // checks.
    navigate("page_1", 1);
    settle();
    navigate("page_4", 2);
    // The notice comes with the page's set-up; the return is due 2000 ms after it.
    ASSERT_TRUE(m_backend->runTicksUntil([this] { return !noticeText().empty(); }, 120));
    EXPECT_EQ(noticeText(), "GPS فعال نمی باشد");
    auto near = page<GetNearestGPSUi>();
    ASSERT_TRUE(near);
    // At 1900 ms the page must still be there. The next 100 ms complete the 2000 and bring the
    // return.
    m_backend->advance(1'900);
    EXPECT_EQ(shownPageId(), "page_4");
    m_backend->advance(100);
    settle(60);
    EXPECT_EQ(shownPageId(), "page_1");
    EXPECT_FALSE(near->caller());
}

TEST_F(NearMeJourney, anEmptyAnswerSaysSoThenShowsOnlyTheOwnPosition)
{
    // The fault is in place before the page opens, since its first request may go out at once.
    service().faults().set("GetNearestGPS", { .mode = listing::FaultMode::Empty });
    startHome();
    auto near = openNearMe();
    ASSERT_TRUE(near);
    // The raw answer is a JSON string whose text is an empty list, not an empty list itself, so
    // its quotes are part of the comparison.
    ASSERT_TRUE(waitAndSettle([&near] { return near->caller() && near->caller()->pureData() == "\"[]\""; }));
    EXPECT_EQ(noticeText(), "موردی یافت نشد");
    EXPECT_FALSE(near->mapView());
    // After an empty answer the map is held back for this delay, which is why it was still missing
    // just above.
    m_backend->advance(GetNearestGPSUi::emptyMapDelayMs);
    settle();
    ASSERT_TRUE(near->mapView());
    ASSERT_EQ(near->markers().size(), 1u);
    EXPECT_EQ(near->markers().front()->getId(), "myloc");
    EXPECT_TRUE(near->markers().front()->getIcon());
}

TEST_F(NearMeJourney, withoutTheServiceItSaysNoInternetAndAsksAgainAfterTwentySeconds)
{
    // Only the first request is dropped, so the repeated one gets a proper answer.
    service().faults().set("GetNearestGPS", { .mode = listing::FaultMode::Drop, .times = 1 });
    startHome();
    auto near = openNearMe();
    ASSERT_TRUE(near);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == "دسترسی به اینترنت امکان پذیر نمی باشد"; }));
    EXPECT_FALSE(near->mapView());
    m_backend->advance(19'000);
    // The clock stands at 19 seconds. This short wait would let an answer in if the page had asked
    // too early, so its running out is the expected result. One more second makes the 20.
    EXPECT_FALSE(waitFor([&near] { return !near->caller()->data->empty(); }, 300));
    m_backend->advance(1'000);
    EXPECT_TRUE(mapShown(*near));
    EXPECT_FALSE(near->markers().empty());
}

TEST_F(NearMeJourney, aServerErrorSaysSoAndShowsNoMap)
{
    service().faults().set("GetNearestGPS", { .mode = listing::FaultMode::Garbage });
    startHome();
    auto near = openNearMe();
    ASSERT_TRUE(near);
    ASSERT_TRUE(waitAndSettle([this] { return !noticeText().empty(); }));
    EXPECT_EQ(noticeText(), "دربرقراری ارتباط با سرور خطایی رخ داده است");
    // The wait is longer than the 20 seconds after which a dropped request is repeated, and the
    // fault is still set, so a repeated request would not produce a map either.
    m_backend->advance(25'000);
    settle();
    EXPECT_FALSE(near->mapView());
}

TEST_F(NearMeJourney, leavingWhileItWaitsForAPositionLeavesNothingBehind)
{
    startHome("android");
    auto near = openNearMe();
    ASSERT_TRUE(near);
    m_backend->advance(3'000);
    navigate("home", 0);
    settle(60);
    // The position arrives after the page has gone. A poll or listener that outlived the page
    // would pick it up and start a request during the ten seconds that follow.
    reportPosition(tehran);
    m_backend->advance(10'000);
    waitFor([] { return false; }, 300);
    settle();
    EXPECT_EQ(shownPageId(), "home");
    EXPECT_FALSE(near->caller());
    EXPECT_FALSE(near->mapView());
    for (auto const& view : m_backend->device().webViews())
        EXPECT_FALSE(view->isAttached()) << view->location();
}

}
