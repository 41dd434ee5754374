/*
 * Drives the app as a user would from the search page to a listing: it fills in three criteria,
 * opens the first row of the results, then goes on to the full-screen photo viewer or the advanced
 * search form. The fixture's steps build on one another, since searchThreeCriteria hands over the
 * results page and openFirstRow needs that page to reach the details. The search criteria and the
 * viewer are reached through static calls, so a test can set or read them without going through a
 * page. The first test follows the photo index between pages, and the second checks that parts fit
 * a tablet's screen.
 */
#include "tests/screens/ScreensRun.h"

#include "src/client/StaticVar.h"
#include "src/client/webservice/restServices/GetFileInformation.h"
#include "src/client/webservice/restServices/GetListFileContent.h"
#include "src/screens/ui/FileInformation.h"
#include "src/screens/ui/FileInformationTabe.h"
#include "src/screens/ui/SearchEstateFristPage.h"
#include "src/screens/ui/SearchListEstate.h"
#include "src/screens/ui/SearchMourItem.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/viewer/darkBox/DarkBox.h"

namespace app::test {

namespace {

    class MainRoad : public ScreensRun, public ::testing::WithParamInterface<std::string> {
    protected:
        // Searches by region, deal kind and property type and waits for the results page.
        // With a name, the filled search page is compared with that golden first.
        std::shared_ptr<SearchListEstate> searchThreeCriteria(std::string const& searchGolden = {})
        {
            navigate("page_1", 1);
            settle();
            auto search = page<SearchEstateFristPage>();
            // The ASSERT macros of GoogleTest return without a value and so can't be used in a
            // helper that returns a pointer. The helper records the failure with EXPECT, returns
            // null, and leaves it to the test to stop with its own ASSERT_TRUE.
            EXPECT_TRUE(search);
            if (!search)
                return nullptr;
            // The criteria's case title fills in some time after the page opens, so the typing and
            // choosing below wait for it.
            EXPECT_TRUE(waitAndSettle([] { return !SearchEstateFristPage::criteria().caseTitle.empty(); }));
            typeInto(*part(*search, "searchCaseBody_mc/location_mc"), "تهران");
            tapOn(*part(*search, "searchCaseBody_mc/kind_mc"));
            choose("رهن و اجاره");
            tapOn(*part(*search, "searchCaseBody_mc/case_mc"));
            choose("آپارتمان");
            if (!searchGolden.empty())
                expectScreen(searchGolden);
            tapOn(*part(*search, "search_mc"));
            EXPECT_TRUE(search->searchCaller());
            if (!search->searchCaller())
                return nullptr;
            // The rows come with the service's answer. The settling frames after it let the
            // results page open before its id is compared.
            waitFor([&search] { return !search->searchCaller()->data->empty(); });
            settle(60);
            EXPECT_EQ(shownPageId(), "page_contentSearch");
            return page<SearchListEstate>();
        }
        std::shared_ptr<FileInformation> openFirstRow(SearchListEstate const& results)
        {
            auto row = findIn<LinkItem>(*results.list());
            EXPECT_TRUE(row);
            if (!row)
                return nullptr;
            tapOn(*row);
            settle(60);
            auto details = page<FileInformation>();
            EXPECT_TRUE(details);
            if (!details)
                return nullptr;
            waitFor([&details] { return !details->caller()->data->empty(); });
            settle(60);
            return details;
        }
        // Lets the loopback service deliver the pictures asked for.
        void letPicturesArrive()
        {
            // The condition never holds, so this wait always runs to its limit and gives the
            // pictures that whole time to arrive.
            waitFor([] { return false; }, 1500);
            settle(30);
        }
        // Whether the object lies inside the visible screen, in stage units.
        static bool onScreen(rt::DisplayObject const& object)
        {
            // Two opposite corners are enough as long as the object isn't rotated. The edge
            // absorbs rounding: with the visible area starting at 0, a left side at -0.4 still
            // passes and one at -0.6 fails.
            auto bounds = object.localBounds();
            auto topLeft = object.localToGlobal({ bounds.x, bounds.y });
            auto bottomRight = object.localToGlobal({ bounds.x + bounds.width, bounds.y + bounds.height });
            auto visible = StageManager::stageVisibleArea();
            constexpr double edge = 0.5;
            return topLeft.x >= visible.x - edge && topLeft.y >= visible.y - edge
                && bottomRight.x <= visible.x + visible.width + edge
                && bottomRight.y <= visible.y + visible.height + edge;
        }
    };

}

TEST_F(MainRoad, aSearchOpensAListingWhosePhotoShowsFullScreenAndBackKeepsItsIndex)
{
    startHome();
    auto results = searchThreeCriteria();
    ASSERT_TRUE(results);
    auto details = openFirstRow(*results);
    ASSERT_TRUE(details);
    EXPECT_EQ(shownPageId(), "page_fileInformation");
    auto box = details->mediaBox();
    // Two photos are the least this test can work with, since it steps from index 0 to 1 and back.
    ASSERT_GE(box->photos().size(), 2u);
    tapOn(*part(*box, "nexPic_mc"));
    EXPECT_EQ(box->currentIndex(), 1);

    tapOn(*part(*box, "image_mc"));
    settle(30);
    auto viewer = DarkBox::ME();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->isOpen());
    // The viewer must open on the photo the media box was showing, not on the first one.
    EXPECT_EQ(DarkBox::getCurrentImageIndex(), 1u);
    ASSERT_EQ(viewer->images().size(), box->photos().size());
    // Its target turns into the download cache's copy once the picture is in: the address it
    // was loaded from is the one that names the photo.
    EXPECT_EQ(DarkBox::currentMedia()->onlineTarget, box->photos()[1]);
    letPicturesArrive();
    expectScreen("screens-viewer-desktop");
    // Stepping back inside the viewer changes the shared index from 1 to 0, which the media box is
    // expected to have taken over once the viewer closes.
    tapOn(*viewer->prevArrow());
    settle(30);
    EXPECT_EQ(DarkBox::getCurrentImageIndex(), 0u);

    // The back key closes just the viewer, so the listing's page must still be the one shown
    // afterwards.
    EXPECT_FALSE(m_backend->pressBack());
    settle(60);
    EXPECT_FALSE(viewer->isOpen());
    EXPECT_EQ(shownPageId(), "page_fileInformation");
    EXPECT_EQ(box->currentIndex(), 0);
    // Index 0 is the start of the list, so the previous arrow is off while the next one still
    // works.
    EXPECT_FALSE(part(*box, "prevPic_mc")->mouseEnabled());
    EXPECT_TRUE(part(*box, "nexPic_mc")->mouseEnabled());
}

// A common android tablet: the pages stretch to its taller screen and keep every part on it.
TEST_F(MainRoad, onATabletEveryPageOfTheRoadFitsTheScreen)
{
    startHome("android-tablet");
    // Proves that the stage really is taller than the design here. Without the extra height the
    // checks below would say nothing about stretching.
    EXPECT_GT(StageManager::stageDelta().height, 100);
    auto results = searchThreeCriteria();
    ASSERT_TRUE(results);
    ASSERT_TRUE(part(*results, "more_mc"));
    EXPECT_TRUE(onScreen(*part(*results, "more_mc")));

    auto details = openFirstRow(*results);
    ASSERT_TRUE(details);
    for (auto const* name : { "call_mc", "favorit_mc" })
        EXPECT_TRUE(onScreen(*part(*details, name))) << name;

    // The kind is written straight into the shared criteria before navigating, so it is already in
    // place when the advanced page is built.
    SearchEstateFristPage::criteria().kindId = 3;
    navigate("searchMore", 4);
    settle(60);
    auto advanced = page<SearchMourItem>();
    ASSERT_TRUE(advanced);
    auto form = part(*advanced, "scrol_mc");
    auto button = part(*advanced, "search2_mc");
    EXPECT_TRUE(onScreen(*button));
    // The whole form shows at once, the search button right under it.
    EXPECT_DOUBLE_EQ(advanced->formWindowHeight(), form->height());
    // The form's height is in its own units, so its lower edge is turned into stage units before
    // it is compared with the button. A gap of 23 to 25 units passes.
    auto formBottom = form->localToGlobal({ 0, advanced->formWindowHeight() }).y;
    EXPECT_NEAR(button->localToGlobal({ 0, 0 }).y - formBottom, 24, 1);
    expectScreen("screens-advanced-tablet");
}

}
