/*
 * Drives the advanced search form with typed text, drags and taps, then checks three things: the
 * shared search criteria, the drawn layout and the query that reaches the service. The deal kind
 * is written into the criteria before the form is opened, and the form picks its price layout from
 * it. The criteria sit behind a static accessor, so what one visit enters is still there on the
 * next. Each test starts the home screen first and lets frames settle before it reads positions or
 * pages.
 */
#include "tests/screens/ScreensRun.h"

#include "src/client/StaticVar.h"
#include "src/client/webservice/restServices/GetListFileContent.h"
#include "src/screens/ui/SearchEstateFristPage.h"
#include "src/screens/ui/SearchMourItem.h"
#include "src/toolkit/Obj.h"

#include "platform/display/MovieClip.h"

namespace app::test {

namespace {

    class AdvancedSearch : public ScreensRun, public ::testing::WithParamInterface<std::string> {
    protected:
        std::shared_ptr<SearchMourItem> openAdvanced(std::int32_t kindId)
        {
            // The criteria must be filled before navigate: kind 3 brings up the layout on frame 1,
            // kind 1 the one on frame 2.
            auto& c = SearchEstateFristPage::criteria();
            c.locationEstate = "تهران";
            c.kindId = kindId;
            navigate("searchMore", 4);
            settle(60);
            return page<SearchMourItem>();
        }
        // Drags the form up as far as it goes, so that its feature options come into view.
        void scrollFormUp()
        {
            auto form = Obj::get("scrol_mc", page<SearchMourItem>().get());
            ASSERT_TRUE(form);
            // Maps a height on the form to a window point through the form's present position, so
            // the same y lands elsewhere once the form has moved.
            auto screen = [this, &form](double y) {
                return stage().screenMatrix().transformPoint(form->localToGlobal({ 384, y }));
            };
            m_backend->pointerDown(screen(500));
            // Ten moves of 40 go from 500 down to 100, with a frame between them so that the form
            // can follow.
            for (int step = 1; step <= 10; ++step) {
                m_backend->pointerMove(screen(500 - step * 40));
                settle(1);
            }
            m_backend->pointerUp(screen(100));
            settle(90);
            // It stops where the form's end meets the window's, or stays when it fits.
            double end = std::min(0.0, page<SearchMourItem>()->formWindowHeight() - form->height());
            // With a window of 600, a form 800 high ends at -200; one 500 high gives min(0, 100)
            // and stays at 0.
            EXPECT_NEAR(form->y(), end, 1);
        }
        // The search the service was last asked, by its variables.
        std::map<std::string, std::string> lastSearch()
        {
            std::map<std::string, std::string> query;
            // Later matches overwrite earlier ones. Without a match the map stays empty, and the
            // callers' lookups then yield empty strings that fail the comparison.
            for (auto const& request : service().requests()) {
                if (request.endpoint == "GetListFileContent")
                    query = request.query;
            }
            return query;
        }
    };

}

TEST_P(AdvancedSearch, tenDigitPricesAreCappedAndSentWithTheFeaturesAndBedrooms)
{
    startHome(GetParam());
    auto advanced = openAdvanced(3);
    ASSERT_TRUE(advanced);
    auto layout = std::dynamic_pointer_cast<rt::MovieClip>(part(*advanced, "scrol_mc/byKinkId_mc"));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->currentFrame(), 1);
    typeInto(*part(*advanced, "scrol_mc/CountBed_mc"), "2");
    typeInto(*part(*advanced, "scrol_mc/byKinkId_mc/Price1From_mc"), "1000000");
    typeInto(*part(*advanced, "scrol_mc/byKinkId_mc/Price1Till_mc"), "9999999999");
    typeInto(*part(*advanced, "scrol_mc/byKinkId_mc/Price2From_mc"), "500");
    typeInto(*part(*advanced, "scrol_mc/byKinkId_mc/Price2Till_mc"), "900");
    expectScreen("screens-advanced-" + GetParam());
    // The options lie below the visible part at first, so the tap on one needs the scrolled form.
    scrollFormUp();
    tapOn(*part(*advanced, "scrol_mc/chekBox_mc/Parking_option"));
    auto const& c = SearchEstateFristPage::criteria();
    EXPECT_EQ(c.CountBed, 2);
    EXPECT_EQ(c.Price1From, 1'000'000);
    // 9,999,999,999 is above the largest 32-bit signed value, so the criteria hold that maximum
    // instead.
    EXPECT_EQ(c.Price1Till, 2'147'483'647);
    EXPECT_EQ(c.Price2From, 500);
    EXPECT_EQ(c.Price2Till, 900);
    EXPECT_TRUE(c.Parking);
    auto till
        = Obj::get<rt::TextField>("valueText", part(*advanced, "scrol_mc/byKinkId_mc/Price1Till_mc").get());
    ASSERT_TRUE(till);
    // The field itself is rewritten too: it shows the capped number with separators, not the
    // digits typed.
    EXPECT_EQ(till->text(), "2,147,483,647");
    expectScreen("screens-advanced-features-" + GetParam());

    tapOn(*part(*advanced, "search2_mc"));
    ASSERT_TRUE(advanced->searchCaller());
    // Waiting for the answer makes sure the request has been recorded before lastSearch reads it.
    waitFor([&advanced] { return !advanced->searchCaller()->pureData().empty(); });
    settle(60);
    auto query = lastSearch();
    EXPECT_EQ(query["a2"], "3");
    EXPECT_EQ(query["a6"], "2");
    EXPECT_EQ(query["a9"], "true");
    EXPECT_EQ(query["a10"], "false");
    EXPECT_EQ(query["a16"], "1000000");
    EXPECT_EQ(query["a17"], "2147483647");
    EXPECT_EQ(query["a18"], "500");
    EXPECT_EQ(query["a19"], "900");
}

INSTANTIATE_TEST_SUITE_P(Sizes, AdvancedSearch, ::testing::Values("desktop", "android"));

// TEST_F gives the fixture no parameter, so these tests must not call GetParam.
TEST_F(AdvancedSearch, anotherDealKindOffersOnePriceRangeAndKeepsTheRent)
{
    startHome();
    auto advanced = openAdvanced(1);
    ASSERT_TRUE(advanced);
    auto layout = std::dynamic_pointer_cast<rt::MovieClip>(part(*advanced, "scrol_mc/byKinkId_mc"));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->currentFrame(), 2);
    EXPECT_FALSE(Obj::get("Price2From_mc", layout.get()));
    // With no second range to fill in, its lower bound stays at -1.
    EXPECT_EQ(SearchEstateFristPage::criteria().Price2From, -1);
}

TEST_F(AdvancedSearch, theFeaturesFollowTheLastPriceRowOfEitherLayout)
{
    startHome();
    for (std::int32_t kind : { 3, 1 }) {
        SCOPED_TRACE(kind);
        // Going home in between makes the second pass enter the form afresh with the other kind.
        navigate("home", 0);
        settle(60);
        auto advanced = openAdvanced(kind);
        ASSERT_TRUE(advanced);
        auto layout = part(*advanced, "scrol_mc/byKinkId_mc");
        auto features = part(*advanced, "scrol_mc/chekBox_mc");
        auto form = part(*advanced, "scrol_mc");
        ASSERT_TRUE(layout && features && form);
        // The drawn gaps: 52 above the options, 22 under the last one.
        EXPECT_NEAR(features->y() - (layout->y() + layout->height()), 52, 1);
        EXPECT_NEAR(form->height() - (features->y() + features->height()), 22, 1);
    }
}

TEST_F(AdvancedSearch, aTickedFeatureStaysTickedOnTheNextVisit)
{
    startHome();
    auto advanced = openAdvanced(1);
    ASSERT_TRUE(advanced);
    scrollFormUp();
    tapOn(*part(*advanced, "scrol_mc/chekBox_mc/Pool_option"));
    EXPECT_TRUE(SearchEstateFristPage::criteria().Pool);
    navigate("page_contentSearch", 3);
    settle(60);
    // The page is fetched again, so the check below reads the new visit's option, not the one that
    // was tapped.
    advanced = openAdvanced(1);
    ASSERT_TRUE(advanced);
    auto pool = std::dynamic_pointer_cast<rt::MovieClip>(part(*advanced, "scrol_mc/chekBox_mc/Pool_option"));
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->currentFrameLabel(), "true");
    EXPECT_TRUE(SearchEstateFristPage::criteria().Pool);
}

}
