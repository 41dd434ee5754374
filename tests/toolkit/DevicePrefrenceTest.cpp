/*
 * Checks what the app knows about its device, its descriptor and its pages in the app stores. The
 * store addresses are pointed at local servers, so a probe pass runs real requests whose number
 * and query can be counted. A pass writes its findings to a local store, and the link getters
 * build their addresses from there, which is why links are empty before a pass and some survive a
 * restart. Static settings are shared between tests, so the fixture sets and resets them.
 */
#include "tests/support/AppContextFixture.h"

#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/dataManager/GlobalStorage.h"

#include "platform/io/LocalStore.h"

#include "tests/support/TestServer.h"

namespace app {
namespace {

    // One server per store lets a test give each its own answer and see which of them was asked.
    class DevicePrefrenceTest : public test::AppContextFixture {
    protected:
        DevicePrefrenceTest()
        {
            // Set before a test body runs, so that no probe can reach a real store.
            DevicePrefrence::setStoreAddresses({
                .packagerPrefix = "air.",
                .appStorePage = m_appStore.url(""),
                .appStoreLookup = m_appStore.url(""),
                .cafeBazaar = m_bazaar.url(""),
                .googlePlay = m_play.url(""),
                .myket = m_myket.url(""),
            });
        }
        ~DevicePrefrenceTest() override
        {
            // Ended here and not left to the base class: the servers are members of this class and
            // are destroyed before the base destructor runs, so the context must be finished while
            // they still exist.
            endContext();
            // The addresses and tablet limits are static and would carry over into the next test.
            DevicePrefrence::setStoreAddresses({});
            DevicePrefrence::tabletMinimomWidth = 5;
            DevicePrefrence::tabletMinimomHeight = 4;
        }

        // Opens the store the probes write to, so a test can put a finding there without running a
        // pass.
        std::shared_ptr<rt::LocalStore> links() { return stores().open(DevicePrefrence::storeName, "/"); }
        std::size_t requestsMade() const
        {
            return m_appStore.requestCount() + m_bazaar.requestCount() + m_play.requestCount()
                + m_myket.requestCount();
        }
        // Waits until the servers together have seen at least this many requests since the test
        // began and no request is pending. The number is a running total, not the count of one
        // pass. More requests also satisfy it, so exact counts are checked separately. A failed
        // ASSERT leaves only this helper; the test goes on.
        void settle(std::size_t requests)
        {
            ASSERT_TRUE(runUntil([&] { return requestsMade() >= requests && !http().hasPendingWork(); }));
            m_loop.runUntilIdle();
        }

        // The trackId is what the App Store link is built from: it appears later as
        // /app/id1234567.
        static constexpr char const* found = R"({"resultCount": 1, "results": [{"trackId": 1234567}]})";
        static constexpr char const* nothingFound = R"({"resultCount": 0, "results": []})";

        rt::test::TestServer m_appStore;
        rt::test::TestServer m_bazaar;
        rt::test::TestServer m_play;
        rt::test::TestServer m_myket;
    };

    TEST_F(DevicePrefrenceTest, platformTestsFollowTheOperatingSystemText)
    {
        struct Case {
            char const* profile;
            bool pc;
            bool android;
            bool ios;
        };
        for (auto const& [profile, pc, android, ios] : std::initializer_list<Case> {
                 { "desktop", true, false, false },
                 { "android", false, true, false },
                 { "ios", false, false, true },
             }) {
            // The override set at the end of each turn is gone after the next profile change;
            // otherwise the ios case, which comes last, could not report true.
            useProfile(profile);
            EXPECT_EQ(DevicePrefrence::isItPC(), pc) << profile;
            EXPECT_EQ(DevicePrefrence::isAndroid(), android) << profile;
            EXPECT_EQ(DevicePrefrence::isIOS(), ios) << profile;
            // From here on isIOS answers false whatever the profile says.
            DevicePrefrence::itIsNotIOS();
            EXPECT_FALSE(DevicePrefrence::isIOS()) << profile;
        }
    }

    TEST_F(DevicePrefrenceTest, tabletsAreAtLeastFiveByFourInches)
    {
        struct Case {
            double width;
            double height;
            bool tablet;
        };
        // Both limits count as reached, so 5 by 4 is a tablet. The sides are not exchanged: 4.99
        // by 9 would pass if turned round, but its width is too small as given.
        for (auto const& [width, height, tablet] : std::initializer_list<Case> { { 5.8, 7.8, true },
                 { 2.25, 4, false }, { 6, 3.5, false }, { 5, 4, true }, { 4.99, 9, false } }) {
            EXPECT_EQ(DevicePrefrence::isTabletSize(width, height), tablet) << width << " by " << height;
        }

        useProfile("ios-tablet"); // 1536 by 2048 at 264 dpi
        // 1536 / 264 = 5.8 and 2048 / 264 = 7.8 inches, which is over both limits.
        EXPECT_TRUE(DevicePrefrence::isTablet());
        // A limit of 10 would rule out 5.8 inches, so a true answer now can only be the remembered
        // one.
        DevicePrefrence::tabletMinimomWidth = 10;
        EXPECT_TRUE(DevicePrefrence::isTablet()) << "the first answer stands for the run";
        useProfile("android"); // 1080 by 2340 at 440 dpi
        // The limit is put back so that the phone is measured normally: 1080 / 440 = 2.5 inches is
        // less than 5. The new profile has also dropped the remembered answer.
        DevicePrefrence::tabletMinimomWidth = 5;
        EXPECT_FALSE(DevicePrefrence::isTablet());
    }

    TEST_F(DevicePrefrenceTest, correctedIdsMendDashesAndLeadingDigits)
    {
        struct Case {
            char const* id;
            char const* corrected;
        };
        // An empty result means that the id needs no correction. Otherwise a dash becomes an
        // underscore, and a part that starts with a digit gets an A in front; an empty part
        // between two dots becomes a lone A.
        for (auto const& [id, corrected] : std::initializer_list<Case> {
                 { "com.example.viewer", "" },
                 { "com.example.3d", "com.example.A3d" },
                 { "com.my-app.viewer", "com.my_app.viewer" },
                 { "com.1x.my-app", "com.A1x.my_app" },
                 { "com..viewer", "com.A.viewer" },
             }) {
            EXPECT_EQ(DevicePrefrence::correctedId(id), corrected) << id;
        }
    }

    TEST_F(DevicePrefrenceTest, descriptorFactsComeFromTheDescriptorWithoutRootAttributes)
    {
        EXPECT_EQ(DevicePrefrence::appID(), "ir.zorvane.melk");
        EXPECT_EQ(DevicePrefrence::appName(), "Zorvane");
        EXPECT_EQ(DevicePrefrence::appVersion(), "6.3.0");
        EXPECT_EQ(DevicePrefrence::publisherID(), "pub1");
        EXPECT_TRUE(DevicePrefrence::isPortrait());
        EXPECT_FALSE(DevicePrefrence::isLandScape());
        EXPECT_TRUE(DevicePrefrence::isFullScreen());
        // Finding the text with rfind at position 0 tests that it starts there, without searching
        // the rest.
        EXPECT_EQ(DevicePrefrence::appDescriptorText().rfind("<application>", 0), 0u);
        EXPECT_EQ(
            DevicePrefrence::appDescriptor().child("initialWindow")->child("aspectRatio")->text, "portrait");
        EXPECT_EQ(DevicePrefrence::appCorrectedID(), "");

        // Only the root element loses its attributes; the nested element keeps its own.
        EXPECT_EQ(DevicePrefrence::withoutRootAttributes("<a>x</a>"), "<a>x</a>");
        EXPECT_EQ(
            DevicePrefrence::withoutRootAttributes("<a b=\"1\"><c d=\"2\"/></a>"), "<a><c d=\"2\"/></a>");
    }

    TEST_F(DevicePrefrenceTest, storeLinksNeedTheirProbeResults)
    {
        // The Android link is built from the id alone, with the packager prefix in front, so it
        // exists without a probe. The others stay empty until a finding is stored.
        EXPECT_EQ(DevicePrefrence::downloadLink_Android(), "market://details?id=air.ir.zorvane.melk");
        EXPECT_EQ(DevicePrefrence::downloadLink_iOS(), "");
        EXPECT_EQ(DevicePrefrence::downloadLink_cafeBazar(), "");
        EXPECT_EQ(DevicePrefrence::downloadLink_myketStore(), "");
        EXPECT_EQ(DevicePrefrence::downloadLink_playStore(), "");

        useDescriptor("<application><id>com.my-app.viewer</id></application>");
        // The stored flag tells which id the store knows: false stands for the plain id and true
        // for the corrected one. A missing entry means not found, so false must not be treated as
        // absent.
        links()->set("playStoreid", false);
        EXPECT_EQ(DevicePrefrence::downloadLink_playStore(),
            m_play.url("/store/apps/details?id=air.com.my-app.viewer"));
        links()->set("playStoreid", true);
        EXPECT_EQ(DevicePrefrence::downloadLink_playStore(),
            m_play.url("/store/apps/details?id=air.com.my_app.viewer"));
    }

    TEST_F(DevicePrefrenceTest, theProbePassRemembersWhatItFound)
    {
        m_appStore.route("/lookup", { .body = found });
        m_bazaar.route("/app/air.ir.zorvane.melk", { .body = "<html>bazaar</html>" });
        // The id appears twice on purpose: a page that names it once doesn't count as a find.
        m_myket.route("/app/air.ir.zorvane.melk", { .body = "ir.zorvane.melk is here: ir.zorvane.melk" });
        m_play.route("/store/apps/details", { .body = "<html>play</html>" });

        DevicePrefrence::createDownloadLink();
        settle(4);
        // The App Store is asked with the bare id, the Play store with the prefixed one.
        EXPECT_EQ(m_appStore.requests().at(0).query.find("bundleId")->second, "ir.zorvane.melk");
        EXPECT_EQ(m_play.requests().at(0).query.find("id")->second, "air.ir.zorvane.melk");
        EXPECT_EQ(DevicePrefrence::downloadLink_iOS(), m_appStore.url("/app/id1234567"));
        EXPECT_EQ(DevicePrefrence::downloadLink_cafeBazar(), m_bazaar.url("/app/air.ir.zorvane.melk"));
        EXPECT_EQ(DevicePrefrence::downloadLink_myketStore(), m_myket.url("/app/air.ir.zorvane.melk"));
        EXPECT_EQ(DevicePrefrence::downloadLink_playStore(),
            m_play.url("/store/apps/details?id=air.ir.zorvane.melk"));

        // The loop is only run until idle here, because no request is expected and there is
        // nothing to wait for.
        DevicePrefrence::createDownloadLink();
        m_loop.runUntilIdle();
        EXPECT_EQ(requestsMade(), 4u) << "nothing is asked again once everything is known";

        restart();
        EXPECT_NE(DevicePrefrence::downloadLink_iOS(), "") << "the App Store id is written at once";
    }

    TEST_F(DevicePrefrenceTest, aMyketPageNamingTheAppOnceProvesNothing)
    {
        m_appStore.route("/lookup", { .body = nothingFound });
        m_myket.route("/app/air.ir.zorvane.melk", { .body = "only ir.zorvane.melk once" });
        DevicePrefrence::createDownloadLink();
        // Four requests are made although two of the servers have no route: they answer with an
        // error, and that must not be stored as a find.
        settle(4);
        EXPECT_EQ(DevicePrefrence::downloadLink_myketStore(), "");
        EXPECT_EQ(DevicePrefrence::downloadLink_iOS(), "") << "a lookup without results stores nothing";
        EXPECT_EQ(DevicePrefrence::downloadLink_cafeBazar(), "") << "an error page stores nothing";
    }

    TEST_F(DevicePrefrenceTest, anOfflineLookupRepeatsThePassEveryTenSeconds)
    {
        m_appStore.route("/lookup", { .status = 503 });
        m_bazaar.route("/app/air.ir.zorvane.melk", { .body = "ok" });
        DevicePrefrence::createDownloadLink();
        // The id needs no correction, so the Play store is asked once and the pass makes four
        // requests.
        settle(4);
        EXPECT_EQ(m_appStore.requestCount(), 1u);

        // Stops one millisecond short of the delay to show that the pass doesn't repeat early.
        m_loop.advance(DevicePrefrence::probeRetryMs - 1);
        EXPECT_EQ(m_appStore.requestCount(), 1u);
        m_loop.advance(1);
        // Bazaar was found in the first pass, so the repeat asks the other three: 4 + 3 = 7.
        settle(7);
        EXPECT_EQ(m_appStore.requestCount(), 2u);
        EXPECT_EQ(m_bazaar.requestCount(), 1u) << "only the probes still missing start again";
        EXPECT_EQ(m_myket.requestCount(), 2u);
    }

    TEST_F(DevicePrefrenceTest, googlePlayTriesTheCorrectedIdOncePerRun)
    {
        useDescriptor("<application><id>com.my-app.viewer</id></application>");
        m_appStore.route("/lookup", { .body = nothingFound });
        DevicePrefrence::createDownloadLink();
        // The id contains a dash, so a corrected form exists. The pass asks the four stores, and
        // the Play store a second time with that form, which makes five.
        settle(5);
        auto const attempts = m_play.requests();
        ASSERT_EQ(attempts.size(), 2u);
        EXPECT_EQ(attempts[0].query.find("id")->second, "air.com.my-app.viewer");
        EXPECT_EQ(attempts[1].query.find("id")->second, "air.com.my_app.viewer");
        EXPECT_EQ(DevicePrefrence::downloadLink_playStore(), "");

        // The failed attempt with the corrected id is remembered for the run, so this pass adds a
        // single Play request.
        DevicePrefrence::createDownloadLink();
        settle(8);
        ASSERT_EQ(m_play.requestCount(), 3u) << "a later pass asks with the plain id only";
        EXPECT_EQ(m_play.requests()[2].query.find("id")->second, "air.com.my-app.viewer");
    }

    TEST_F(DevicePrefrenceTest, rankingOnAndroidOpensTheStoreLinkAndRemembersIt)
    {
        useProfile("android");
        EXPECT_FALSE(DevicePrefrence::isRankedBefor());
        // On Android the link needs no lookup, so the page opens within the call and no loop turn
        // is needed.
        DevicePrefrence::rankThisApp();
        EXPECT_EQ(openedUrls(), (std::vector<std::string> { "market://details?id=air.ir.zorvane.melk" }));
        EXPECT_EQ(requestsMade(), 0u);
        // The ranked mark must come from the store and not from memory, so it is read after a
        // restart.
        restart();
        EXPECT_TRUE(DevicePrefrence::isRankedBefor());
    }

    TEST_F(DevicePrefrenceTest, rankingOnIosFindsTheStoreIdFirst)
    {
        useProfile("ios");
        std::vector<std::string> calls;
        auto const cancelled = [&calls] { calls.push_back("cancelled"); };
        auto const redirected = [&calls, this] {
            // Records how many pages were open at the moment of the call, which makes the order of
            // callback and page visible.
            calls.push_back("redirected, opened " + std::to_string(openedUrls().size()));
        };

        m_appStore.route("/lookup", { .body = nothingFound });
        // An empty lookup and a failed one both end as cancelled, and neither marks the app as
        // ranked, so the user can be asked again.
        DevicePrefrence::rankThisApp(cancelled, redirected);
        settle(1);
        m_appStore.route("/lookup", { .status = 500 });
        DevicePrefrence::rankThisApp(cancelled, redirected);
        settle(2);
        EXPECT_EQ(calls, (std::vector<std::string> { "cancelled", "cancelled" }));
        EXPECT_FALSE(DevicePrefrence::isRankedBefor());

        calls.clear();
        // The same path gets a new answer, so the third attempt succeeds where the first two did
        // not.
        m_appStore.route("/lookup", { .body = found });
        DevicePrefrence::rankThisApp(cancelled, redirected);
        settle(3);
        EXPECT_EQ(calls, (std::vector<std::string> { "redirected, opened 0" }))
            << "called once, before the page opens";
        EXPECT_EQ(openedUrls(), (std::vector<std::string> { m_appStore.url("/app/id1234567") }));
        EXPECT_TRUE(DevicePrefrence::isRankedBefor());

        restart();
        // The loop isn't run after this call: with the id in the store, the second page opens at
        // once.
        DevicePrefrence::rankThisApp(cancelled, redirected);
        EXPECT_EQ(m_appStore.requestCount(), 3u) << "the stored id serves without a lookup";
        EXPECT_EQ(openedUrls().size(), 2u);
    }

}
}
