/*
 * Drives AddMarker through a headless web view and checks both directions of the exchange with its
 * map page. The app speaks by calling setMap("...") with its state as JSON; the page answers by
 * navigating to its own address followed by "?~" and an escaped report. After a report loads, the
 * app raises LOAD_COMPELET, then GET_MARKER_LIST, and sends its state back with a higher counter.
 * show() builds the map and records those events, pageReports() plays the page's part, and
 * lastState() decodes the latest call. Other tests cover icon files, which addresses are accepted,
 * and how the view ends.
 */
#include "src/client/map/AddMarker.h"
#include "src/client/map/MapEvent.h"
#include "src/client/map/Marker.h"
#include "src/client/support/MapBridgeText.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/core/Utf8.h"
#include "platform/display/Sprite.h"
#include "platform/io/FileRoots.h"
#include "platform/io/Files.h"

#include "tests/support/AppContextFixture.h"
#include "tests/support/EscapedReport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace app::test {
namespace {

    // The JSON text inside a recorded setMap("...") call, its \u escapes read back.
    rt::Value stateOfCall(std::string const& script)
    {
        // The call must have exactly this frame. The text between is what remains after the
        // opening and the two closing characters, a quote and a bracket, are cut off.
        std::string_view const open = "setMap(\"";
        EXPECT_EQ(script.rfind(open, 0), 0u) << script;
        EXPECT_TRUE(script.ends_with("\")")) << script;
        auto inner = script.substr(open.size(), script.size() - open.size() - 2);
        std::string json;
        for (std::size_t i = 0; i < inner.size(); ++i) {
            // An escape is six characters long, a backslash, u and four hex digits, so it is taken
            // only if index i + 5 still lies inside the text.
            if (inner[i] == '\\' && i + 5 < inner.size() && inner[i + 1] == 'u') {
                // The four digits are read as base 16: 0022 gives 34, which is appended as a
                // double quote.
                auto code = static_cast<char32_t>(std::stoul(inner.substr(i + 2, 4), nullptr, 16));
                rt::Utf8::append(json, code);
                // Five here and one from the loop step over the six characters of the escape.
                i += 5;
            } else {
                json += inner[i];
            }
        }
        // The escapes of the script string are gone at this point; those belonging to the JSON
        // itself are left for the parser.
        return rt::Value::fromJson(json);
    }

    using rt::test::escapedReport;

    std::vector<std::shared_ptr<Marker>> oneMarker()
    {
        // The arguments are latitude, longitude, id, label and title. No icon is passed, so the
        // page receives null for it.
        return { std::make_shared<Marker>(35.7, 51.4, "1200", "label", "title") };
    }

    class MapBridgeTest : public AppContextFixture {
    protected:
        MapBridgeTest()
        {
            target = std::make_shared<rt::Sprite>();
            stage().addChild(target);
        }
        ~MapBridgeTest() override
        {
            // Left to themselves, members are destroyed in reverse order of declaration, which
            // would release view before map. Here the map goes first, while the event lists its
            // listeners write to still exist.
            map.reset();
            view.reset();
        }

        void show(std::vector<std::shared_ptr<Marker>> markers, DisplayMapWindow options = withArea())
        {
            // Lets go of an earlier map's view, so that this reference does not keep it alive
            // while the new map is built.
            view.reset();
            map = std::make_shared<AddMarker>(std::move(markers));
            // Listeners are attached before setup(), so the event of the very first load is
            // recorded as well.
            for (auto type : { MapEvent::LOAD_COMPELET, MapEvent::GET_MARKER_LIST }) {
                bag.add(map->addEventListener(type, [this](rt::Event& event) {
                    auto const& mapEvent = dynamic_cast<MapEvent const&>(event);
                    EXPECT_TRUE(mapEvent.loadCompelet());
                    events.push_back(mapEvent.type());
                    // lists and selected grow together, so the same index in both belongs to one
                    // report. selected may receive a null marker when the report names none.
                    if (mapEvent.type() == MapEvent::GET_MARKER_LIST) {
                        lists.push_back(mapEvent.makerList());
                        selected.push_back(mapEvent.marker());
                    }
                }));
            }
            map->setup(*target, std::move(options));
            m_loop.runUntilIdle();
            auto views = device().webViews();
            // Exactly one view may exist on the device, so a test that calls show() again has to
            // hide its earlier map first.
            ASSERT_EQ(views.size(), 1u);
            view = views.front();
        }

        static DisplayMapWindow withArea()
        {
            DisplayMapWindow options;
            options.area = rt::Rectangle { 20, 100, 500, 400 };
            return options;
        }
        static DisplayMapWindow withFullScreen()
        {
            auto options = withArea();
            // Adding this area is what makes the full-screen texts appear in the state; with
            // withArea() alone they stay undefined.
            options.fullScreenArea = rt::Rectangle { 0, 0, 540, 960 };
            return options;
        }

        std::string pageUrl()
        {
            return rt::FileRoots::toFileUrl(
                context().roots().resolve(rt::FileRoot::Application, "Data/markerAndPanTo.html").value());
        }
        void pageReports(std::string const& json)
        {
            // The address is the page's own, as the app ignores reports from elsewhere. The loop
            // has to run before the events and the reply can be checked.
            view->navigateFromPage(pageUrl() + "?~" + escapedReport(json));
            m_loop.runUntilIdle();
        }
        rt::Value lastState() { return stateOfCall(view->scriptCalls().back()); }

        std::shared_ptr<rt::Sprite> target;
        std::shared_ptr<AddMarker> map;
        std::shared_ptr<rt::HeadlessWebView> view;
        std::vector<std::string> events;
        std::vector<std::vector<std::shared_ptr<Marker>>> lists;
        std::vector<std::shared_ptr<Marker>> selected;
        rt::SubscriptionBag bag;
    };

    TEST_F(MapBridgeTest, TheFirstLoadSendsTheConstructorsMarkersWithCounterOne)
    {
        show(oneMarker());
        EXPECT_EQ(view->location(), pageUrl());
        EXPECT_EQ(events, std::vector<std::string> { std::string(MapEvent::LOAD_COMPELET) });
        ASSERT_EQ(view->scriptCalls().size(), 1u);
        auto const state = lastState();
        // The counter starts at 1 with the first call and goes up by one with each further setMap.
        EXPECT_EQ(state["conter"], rt::Value(1));
        EXPECT_EQ(state["location"],
            rt::Value::list({ rt::Value::object({ { "lat", 35.7 }, { "lng", 51.4 }, { "label", "label" },
                { "title", "title" }, { "id", "1200" }, { "icon", rt::Value::null() } }) }));
        EXPECT_EQ(state["zoom"], rt::Value(4));
        EXPECT_EQ(state["mapTypeId"], rt::Value("MAP"));
        EXPECT_EQ(state["sendBtnTitle"], rt::Value("Send Loaction"));
        EXPECT_EQ(state["sendBtnWidth"], rt::Value(97));
        EXPECT_EQ(state["fullScreen"], rt::Value(false));
        // Undefined is not null here: without a full-screen area these keys hold no value at all,
        // while the missing icon above is sent as an explicit null.
        EXPECT_TRUE(state["fullScreenStatus"].isUndefined());
        EXPECT_TRUE(state["fullScreenTitle"].isUndefined());
        EXPECT_TRUE(view->isAttached());
        EXPECT_EQ(view->viewPort(), (rt::ScreenRect { 20, 100, 500, 400 }));

        // A load that carries no report sends the same markers again, counting on.
        view->reload();
        m_loop.runUntilIdle();
        EXPECT_EQ(lastState()["conter"], rt::Value(2));
        // Only the counter moves on. The markers must equal those of the first call, since a bare
        // reload gives the app nothing new to take over.
        EXPECT_EQ(lastState()["location"], stateOfCall(view->scriptCalls().front())["location"]);
    }

    TEST_F(MapBridgeTest, TheViewPortIsTheAreaInScreenPixels)
    {
        // Set before show(), because the view port is worked out for the screen the map opens on.
        // This screen doubles the stage's units: 20, 100, 500, 400 becomes 40, 200, 1000, 800.
        stage().setScreenSize({ 1080, 1920 });
        show(oneMarker());
        EXPECT_EQ(view->viewPort(), (rt::ScreenRect { 40, 200, 1000, 800 }));
    }

    TEST_F(MapBridgeTest, IconsAreNullEmptyOrATemporaryCopy)
    {
        auto const data = folder(rt::FileRoot::Application) / "Data";
        std::filesystem::create_directories(data);
        std::ofstream(data / "pin.png") << "picture";
        // Four cases in one call: no icon given, a file that does not exist, a path leading out of
        // the app's folder, and a real picture. The first is sent as null, the next two as empty
        // text, the last as a file URL.
        show({ std::make_shared<Marker>(1, 2, "none"),
            std::make_shared<Marker>(1, 2, "missing", "", "", "Data/gone.png"),
            std::make_shared<Marker>(1, 2, "outside", "", "", "../../etc/passwd"),
            std::make_shared<Marker>(1, 2, "pin", "", "", "Data/pin.png") });
        auto const location = lastState()["location"];
        EXPECT_TRUE(location[0]["icon"].isNull());
        EXPECT_EQ(location[1]["icon"], rt::Value(""));
        EXPECT_EQ(location[2]["icon"], rt::Value(""));
        auto const copy = rt::FileRoots::fromFileUrl(location[3]["icon"].asText());
        ASSERT_TRUE(copy);
        // The page gets the address of a copy in the temporary folder, not of the picture in the
        // application folder. The bytes are compared to show that it is a true copy.
        EXPECT_TRUE(rt::FileRoots::isReallyInside(folder(rt::FileRoot::Temporary), *copy));
        auto const bytes = rt::Files::read(*copy).value();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "picture");

        map->hideMap();
        // The copy lasts as long as the shown map and is deleted when it is hidden.
        EXPECT_FALSE(rt::Files::exists(*copy));
    }

    TEST_F(MapBridgeTest, AReportBecomesTheMarkerListAndIsSentBack)
    {
        auto const data = folder(rt::FileRoot::Application) / "Data";
        std::filesystem::create_directories(data);
        std::ofstream(data / "pin.png") << "picture";
        show({ std::make_shared<Marker>(35.7, 51.4, "1200", "", "", "Data/pin.png") });
        // The copy's address as first sent for id 1200; the reported markers are measured against
        // it below.
        auto const ownIcon = lastState()["location"][0]["icon"];
        // The key spellings are those the app reads. Id 1200 is known to the app, "new" is not,
        // and the selected marker names a path outside the app, so one report covers three ways an
        // icon can be claimed.
        pageReports(
            R"({"loaction":[{"lat":35.8,"lng":51.5,"id":"1200","label":"a","title":"b","icon":"Data/pin.png"},)"
            R"({"lat":1,"lng":2,"id":"new","label":"","title":"","icon":"Data/pin.png"}],)"
            R"("seledted":{"lat":35.8,"lng":51.5,"id":"1200","icon":"../../etc/passwd"}})");
        // The first event comes from show(), the other two from the report: its load is announced
        // before its list.
        EXPECT_EQ(events, (std::vector<std::string> { "LOAD_COMPELET", "LOAD_COMPELET", "GET_MARKER_LIST" }));
        ASSERT_EQ(lists.size(), 1u);
        ASSERT_EQ(lists[0].size(), 2u);
        EXPECT_EQ(lists[0][0]->getLat(), 35.8);
        EXPECT_EQ(lists[0][0]->getLabel(), "a");
        // Reported icons are never paths: the app's own icon by id, else none.
        EXPECT_EQ(lists[0][0]->getIcon(), ownIcon.asText());
        // The same path as the marker before it, but this id has no icon of its own in the app, so
        // the marker ends up without one.
        EXPECT_FALSE(lists[0][1]->getIcon());
        ASSERT_TRUE(selected[0]);
        // The selected marker is matched by id as well, which is how it gets the app's icon in
        // place of the path it named.
        EXPECT_EQ(selected[0]->getId(), "1200");
        EXPECT_EQ(selected[0]->getIcon(), ownIcon.asText());
        // The page's own list goes back unchanged.
        EXPECT_EQ(lastState()["location"][1]["icon"], rt::Value("Data/pin.png"));
        EXPECT_EQ(lastState()["conter"], rt::Value(2));
    }

    TEST_F(MapBridgeTest, ReportsDecodeOnlyTheNineEscapes)
    {
        struct Case {
            std::string label;
            std::string arrives;
        };
        // Upper-case %3A, %2F, %5B and %5D are turned back. The lower-case forms, %25 and the
        // bytes of a Persian word stay as they came, so "x%25y" must not become "x%y".
        std::vector<Case> const cases {
            { "a%3Ab", "a:b" },
            { "%D8%B3%D9%84%D8%A7%D9%85", "%D8%B3%D9%84%D8%A7%D9%85" },
            { "lower%3a%2c", "lower%3a%2c" },
            { "x%25y", "x%25y" },
            { "%5Bhttp%3A%2F%2Fx%5D", "[http://x]" },
        };
        // One map serves the whole table; clearing lists before each report makes index 0 that
        // row's own.
        show(oneMarker());
        for (auto const& c : cases) {
            lists.clear();
            // Written after the page's escaping, so the value's own escapes reach the app as such.
            view->navigateFromPage(pageUrl() + "?~"
                + escapedReport(R"({"loaction":[{"lat":1,"lng":2,"id":"x","label":")") + c.label
                + escapedReport(R"("}]})"));
            m_loop.runUntilIdle();
            ASSERT_EQ(lists.size(), 1u) << c.label;
            EXPECT_EQ(lists[0][0]->getLabel(), c.arrives) << c.label;
        }
    }

    TEST_F(MapBridgeTest, AReportedIconComesOnlyFromTheFixedList)
    {
        auto const data = folder(rt::FileRoot::Application) / "Data";
        std::filesystem::create_directories(data);
        // Both pictures exist, so a refusal below cannot be put down to a missing file.
        std::ofstream(data / "myLocation.png") << "dot";
        std::ofstream(data / "pin.png") << "pin";
        show(oneMarker());
        // None of these ids belongs to a marker the app made, so the icon-by-id rule does not
        // apply and the path itself is judged. The third path leads to the same file as the first,
        // but its text differs.
        pageReports(R"({"loaction":[{"lat":1,"lng":2,"id":"myloc","icon":"Data/myLocation.png"},)"
                    R"({"lat":1,"lng":2,"id":"pin","icon":"Data/pin.png"},)"
                    R"({"lat":1,"lng":2,"id":"up","icon":"Data/../Data/myLocation.png"}]})");
        ASSERT_EQ(lists.size(), 1u);
        ASSERT_EQ(lists[0].size(), 3u);
        auto const& icon = lists[0][0]->getIcon();
        ASSERT_TRUE(icon && !icon->empty());
        auto const copy = rt::FileRoots::fromFileUrl(*icon);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(rt::FileRoots::isReallyInside(folder(rt::FileRoot::Temporary), *copy));
        EXPECT_FALSE(lists[0][1]->getIcon()) << "a picture off the list is not taken";
        EXPECT_FALSE(lists[0][2]->getIcon()) << "the list is matched as written";

        map->hideMap();
        EXPECT_FALSE(rt::Files::exists(*copy)) << "the copy goes with the view";
    }

    TEST_F(MapBridgeTest, TheViewLoadsOnlyTheAppsFilesLeafletAndTheTiles)
    {
        show(oneMarker());
        // Local files may come from three places: the app's own folder, the temporary one with the
        // icon copies, and the installed Leaflet library.
        EXPECT_EQ(view->fileFolders(),
            (std::vector<std::filesystem::path> { folder(rt::FileRoot::Application),
                folder(rt::FileRoot::Temporary), "/usr/share/javascript/leaflet" }));
        EXPECT_EQ(view->remotePrefixes(), std::vector<std::string> {}) << "no tile address: nothing remote";

        struct Case {
            std::string tiles;
            std::string prefix;
        };
        // The prefix is the part up to the last slash before the first placeholder: with
        // "/tiles/{z}" it ends in "/tiles/". It is empty when the host itself has a placeholder,
        // when there is no path, or when the scheme is neither http nor https.
        std::vector<Case> const cases {
            { "https://tile.openstreetmap.org/{z}/{x}/{y}.png", "https://tile.openstreetmap.org/" },
            { "http://127.0.0.1:8080/tiles/{z}/{x}/{y}.png", "http://127.0.0.1:8080/tiles/" },
            { "https://{s}.tile.example/{z}/{x}/{y}.png", "" },
            { "https://tiles.example", "" },
            { "file:///etc/{z}.png", "" },
            { "javascript:alert(1)//{z}", "" },
            { "", "" },
        };
        for (auto const& c : cases)
            EXPECT_EQ(support::tileImagePrefix(c.tiles), c.prefix) << c.tiles;
    }

    TEST_F(MapBridgeTest, BadOrMissingReportsTable)
    {
        show(oneMarker());
        // show() has already caused one call, so later checks compare with this count instead of
        // zero.
        auto const calls = view->scriptCalls().size();
        events.clear();
        // The JSON breaks off inside the list. The load is still announced, but no marker list
        // follows and nothing is sent back.
        view->navigateFromPage(pageUrl() + "?~" + escapedReport(R"({"loaction":[)"));
        m_loop.runUntilIdle();
        EXPECT_EQ(events, std::vector<std::string> { "LOAD_COMPELET" });
        EXPECT_EQ(view->scriptCalls().size(), calls);

        events.clear();
        // Valid JSON without a marker list is treated as a report: listeners get an empty list and
        // a null selection, and the state goes back with a null location.
        pageReports(R"({"fullScreen":false})");
        EXPECT_EQ(events, (std::vector<std::string> { "LOAD_COMPELET", "GET_MARKER_LIST" }));
        EXPECT_TRUE(lists.back().empty());
        EXPECT_FALSE(selected.back());
        EXPECT_TRUE(lastState()["location"].isNull());
        // Only the report between the first "?~" and a further one counts.
        view->navigateFromPage(pageUrl() + "?~" + escapedReport(R"({"loaction":[]})") + "?~junk");
        m_loop.runUntilIdle();
        EXPECT_EQ(lastState()["location"], rt::Value(rt::ValueList {}));
    }

    TEST_F(MapBridgeTest, FullScreenCases)
    {
        struct Case {
            char const* name;
            DisplayMapWindow options;
            std::string report;
            rt::ScreenRect viewPort;
            std::size_t markerLists;
            int conter;
            rt::Value title;
        };
        // The counter is the first call plus one per marker list: 1 + 2 = 3 when the mode changes,
        // 1 + 1 = 2 when it does not. Without a full-screen area the mode still changes and the
        // page reloads, but the view port stays and there is no title.
        std::vector<Case> const cases {
            { "no full-screen area", withArea(), R"({"loaction":[],"fullScreen":true})",
                { 20, 100, 500, 400 }, 2, 3, rt::Value() },
            { "to full screen", withFullScreen(), R"({"loaction":[],"fullScreen":true})", { 0, 0, 540, 960 },
                2, 3, "Restore" },
            { "stays normal", withFullScreen(), R"({"loaction":[]})", { 20, 100, 500, 400 }, 1, 2,
                "FullScreen" },
        };
        for (auto const& c : cases) {
            SCOPED_TRACE(c.name);
            lists.clear();
            show(oneMarker(), c.options);
            pageReports(c.report);
            // A change of mode reloads the page, which reports the same state a second time.
            EXPECT_EQ(lists.size(), c.markerLists);
            EXPECT_EQ(view->viewPort(), c.viewPort);
            EXPECT_EQ(lastState()["conter"], rt::Value(c.conter));
            EXPECT_EQ(lastState()["fullScreenTitle"], c.title);
            // The next round's show() expects a single view on the device and a target without
            // leftovers from this one.
            map->hideMap();
            target->removeChildren();
        }
    }

    TEST_F(MapBridgeTest, FullScreenButtonStylesFollowTheMode)
    {
        auto options = withFullScreen();
        // Opens in full-screen mode straight away, so the styles are checked from the first call
        // and not after a switch.
        options.fullscreen = DisplayMapWindow::fullScreen().FULLSCREEN;
        show(oneMarker(), options);
        auto state = lastState();
        EXPECT_EQ(view->viewPort(), (rt::ScreenRect { 0, 0, 540, 960 }));
        EXPECT_EQ(state["fullScreen"], rt::Value(true));
        EXPECT_EQ(state["fullScreenStatus"], rt::Value(true));
        EXPECT_EQ(state["fullScreenTitle"], rt::Value("Restore"));
        EXPECT_EQ(state["fullScreenBtnStyleWidth"], rt::Value(50));

        // The page asks to leave full screen. The view port returns to the normal area, and the
        // button's title and measures change with it: 50 wide before, 70 by 30 now.
        pageReports(R"({"loaction":[],"fullScreen":false})");
        state = lastState();
        EXPECT_EQ(view->viewPort(), (rt::ScreenRect { 20, 100, 500, 400 }));
        EXPECT_EQ(state["fullScreenTitle"], rt::Value("FullScreen"));
        EXPECT_EQ(state["fullScreenBtnStyleWidth"], rt::Value(70));
        EXPECT_EQ(state["fullScreenBtnStyleHeight"], rt::Value(30));
        EXPECT_EQ(state["fullScreenBtnStyleX"], rt::Value(10));
        EXPECT_EQ(state["fullScreenBtnStyleY"], rt::Value(120));
    }

    TEST_F(MapBridgeTest, AQuoteInAMarkerIdStaysText)
    {
        // The id tries to end the string argument in four spellings: a plain quote, a percent
        // escape, a Unicode escape written out as text, and a closing script tag.
        std::string const id = R"(x"),alert(1)//%22\u0022</script>)";
        show({ std::make_shared<Marker>(1, 2, id, "<b>bold</b>", "'title'") });
        auto const& script = view->scriptCalls().back();
        // The two quotes counted are the ones setMap puts around its argument; those of the JSON
        // and of the id must have been escaped.
        EXPECT_EQ(std::count(script.begin(), script.end(), '"'), 2) << script;
        EXPECT_EQ(script.find('%'), std::string::npos) << script;
        EXPECT_EQ(script.find('<'), std::string::npos) << script;
        // Read back, the id is unchanged, so the written-out Unicode escape in it is still plain
        // text and has not become a quote.
        EXPECT_EQ(lastState()["location"][0]["id"], rt::Value(id));
        EXPECT_EQ(lastState()["location"][0]["label"], rt::Value("<b>bold</b>"));
    }

    TEST_F(MapBridgeTest, ReportsFromAnotherLocationAreIgnored)
    {
        auto const data = folder(rt::FileRoot::Application) / "Data";
        std::filesystem::create_directories(data);
        std::ofstream(data / "other.html") << "other";
        std::string const report = "?~" + escapedReport(R"({"loaction":[],"fullScreen":true})");
        // The first address is another page in the app's own folder, the second starts with the
        // map page's address but goes on with an x. Comparing only the folder or the start of the
        // address would let them through.
        std::vector<std::string> const foreign {
            rt::FileRoots::toFileUrl(data / "other.html") + report,
            pageUrl() + "x" + report,
        };
        show(oneMarker());
        for (auto const& location : foreign) {
            events.clear();
            auto const calls = view->scriptCalls().size();
            view->navigateFromPage(location);
            m_loop.runUntilIdle();
            // The view did go there, so the silence checked next is the app's decision and not a
            // navigation that failed.
            EXPECT_EQ(view->location(), location);
            EXPECT_TRUE(events.empty()) << location;
            EXPECT_EQ(view->scriptCalls().size(), calls) << location;
        }
        // File URLs outside the app's folders and remote pages are not followed at all.
        auto const before = view->location();
        for (std::string const refused : { "file:///etc/passwd", "http://127.0.0.1:1/markerAndPanTo.html" }) {
            view->navigateFromPage(refused + report);
            m_loop.runUntilIdle();
            // Here the view itself stays where it was, unlike with the two pages above.
            EXPECT_EQ(view->location(), before) << refused;
        }
    }

    TEST_F(MapBridgeTest, HidingInAListenerSendsNothingMore)
    {
        show(oneMarker());
        // Added after the listener from show(), so the list is recorded before the map is hidden.
        // The reply normally follows this event, which makes it the moment at which hiding has to
        // hold it back.
        bag.add(map->addEventListener(MapEvent::GET_MARKER_LIST, [this](rt::Event&) { map->hideMap(); }));
        auto const calls = view->scriptCalls();
        pageReports(R"({"loaction":[]})");
        EXPECT_EQ(lists.size(), 1u);
        EXPECT_EQ(view->scriptCalls(), calls);
        EXPECT_TRUE(view->isDisposed());
        EXPECT_FALSE(map->mapStage());
        // Hiding a map that is already hidden has to be accepted without effect.
        map->hideMap();
    }

    TEST_F(MapBridgeTest, AViewHiddenInsideItsOwnCallbackMayEndThere)
    {
        show(oneMarker());
        bag.add(map->addEventListener(MapEvent::GET_MARKER_LIST, [this](rt::Event&) { map->hideMap(); }));
        // A weak reference lets the test see the view end without keeping it alive. The plain
        // pointer is needed to start the navigation once the test has given up its share, and is
        // not used after that.
        std::weak_ptr<rt::HeadlessWebView> const watched = view;
        auto* page = view.get();
        view.reset();
        page->navigateFromPage(pageUrl() + "?~" + escapedReport(R"({"loaction":[]})"));
        m_loop.runUntilIdle();
        EXPECT_EQ(lists.size(), 1u);
        // The listener ended the view while its own report was being handled; this holds only if
        // nothing keeps a reference once the loop has run.
        EXPECT_TRUE(watched.expired());
    }

    TEST_F(MapBridgeTest, LeavingTheDisplayTreeRemovesTheView)
    {
        show(oneMarker());
        // Navigates directly instead of through pageReports(), which would run the loop. The
        // report is thus still waiting when the target leaves the stage.
        view->navigateFromPage(pageUrl() + "?~" + escapedReport(R"({"loaction":[]})"));
        stage().removeChild(*target);
        // Forgets the events of the first load, so anything found later must come from the waiting
        // report.
        events.clear();
        m_loop.runUntilIdle();
        EXPECT_TRUE(view->isDisposed());
        EXPECT_FALSE(view->isAttached());
        EXPECT_FALSE(map->mapStage());
        EXPECT_TRUE(events.empty());
        // Back on the stage, the map does not show again by itself.
        stage().addChild(target);
        m_loop.runUntilIdle();
        EXPECT_FALSE(map->mapStage());
    }

    TEST_F(MapBridgeTest, AMapViewThatEndsTakesItsClipAndViewAlong)
    {
        show(oneMarker());
        view->navigateFromPage(pageUrl() + "?~" + escapedReport(R"({"loaction":[]})"));
        // The same waiting report, but this time the map object itself is released before the loop
        // delivers it.
        map.reset();
        events.clear();
        m_loop.runUntilIdle();
        EXPECT_TRUE(view->isDisposed());
        // The clip the map had put into the target must be gone as well; the target itself
        // outlives the map.
        EXPECT_EQ(target->numChildren(), 0);
        EXPECT_TRUE(events.empty());
    }

    TEST_F(MapBridgeTest, NothingShowsBeforeTheTargetIsOnTheStage)
    {
        // The fixture puts the target on the stage, so it is taken off first. show() cannot be
        // used here, as it insists on a view right after setup.
        stage().removeChild(*target);
        map = std::make_shared<AddMarker>(oneMarker());
        map->setup(*target, withArea());
        m_loop.runUntilIdle();
        EXPECT_TRUE(device().webViews().empty());
        stage().addChild(target);
        m_loop.runUntilIdle();
        ASSERT_EQ(device().webViews().size(), 1u);
        // Joining the stage opens the view once and sends the state once, although setup() was
        // called long before.
        EXPECT_EQ(device().webViews().front()->scriptCalls().size(), 1u);
    }

}
}
