/*
 * Follows a user through the listings: searching, reading details, viewing photos and the map,
 * keeping a favourite, opening by code and narrowing a search. Each journey starts a fresh app on
 * home and moves only by taps, gestures, typing and the back key. The page id alone does not show
 * everything, since a viewer, picker or notice can lie over a page. Where back closes such a
 * layer, the page id is expected to stay and the layer itself is checked.
 */
#include "tests/journeys/JourneyRun.h"

#include "src/client/StaticVar.h"

#include "src/screens/ui/FavoritListState.h"
#include "src/screens/ui/FileInformation.h"
#include "src/screens/ui/FileInformationTabe.h"
#include "src/screens/ui/SearchListEstate.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/viewer/darkBox/DarkBox.h"
#include "src/viewer/darkBox/FlatImage.h"

#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cctype>

namespace app::test {

namespace {

    class ListingJourney : public JourneyRun, public ::testing::WithParamInterface<std::string> {
    protected:
        // The clip's frame label is its state, "true" or "false". A missing clip gives a text that
        // matches neither, so the comparison fails with a readable reason.
        std::string favouriteFrame()
        {
            auto clip = std::dynamic_pointer_cast<rt::MovieClip>(hand().find("favorit_mc"));
            return clip ? clip->currentFrameLabel() : "not shown";
        }
        std::vector<std::shared_ptr<rt::HeadlessWebView>> shownWebViews() const
        {
            auto views = m_backend->device().webViews();
            // Views that are detached or disposed remain in the device's list and must not count
            // as shown.
            std::erase_if(views, [](auto const& view) { return !view->isAttached() || view->isDisposed(); });
            return views;
        }
        bool isPhone() const { return GetParam() != "desktop"; }
        // Home as the app first showed it: nothing of the pages visited stays behind.
        void expectHomeAsAtStart()
        {
            EXPECT_EQ(shownPageId(), "home");
            expectScreen("shell-home-" + GetParam());
        }
    };

}

TEST_P(ListingJourney, searchResultsDetailsPhotosFullScreenWithSwipeAndPinchThenBackHome)
{
    startJourney(GetParam());
    auto details = searchAndOpenFirstResult();
    ASSERT_TRUE(details);
    // The swipe needs a second photo to move to.
    ASSERT_GT(details->mediaBox()->photos().size(), 1u);

    tap("image_mc");
    auto viewer = DarkBox::ME();
    ASSERT_TRUE(viewer && viewer->isVisible());
    EXPECT_EQ(DarkBox::getCurrentImageIndex(), 0u);
    auto screen = stage().screenSize();
    // Right to left: the next photo lies to the left.
    hand().drag({ screen.width * 0.2, screen.height / 2 }, { screen.width * 0.8, screen.height / 2 });
    // Lets the slide play out before the index is read.
    hand().wait(60);
    EXPECT_EQ(DarkBox::getCurrentImageIndex(), 1u) << "a swipe to the right shows the next photo";
    if (isPhone()) {
        auto pane = viewer->flatPane()->container();
        ASSERT_TRUE(pane);
        // The fingers go from 0.2 to 0.6 of the screen width apart, a threefold spread; the check
        // asks only for more than 1.5.
        hand().pinch(hand().screenCentre(), screen.width * 0.2, screen.width * 0.6);
        EXPECT_GT(pane->scaleX(), 1.5) << "spreading two fingers zooms in";
    }
    hand().wait(30);
    expectScreen("journey-photo-" + GetParam());

    // The page below never changed its id, so only the viewer's visibility shows that the key
    // closed the photos.
    backTo("page_fileInformation");
    EXPECT_FALSE(viewer->isVisible()) << "the first back closes the photos";
    backTo("page_contentSearch");
    backTo("page_1");
    backTo("home");
    expectHomeAsAtStart();
}

TEST_P(ListingJourney, theMapTabShowsTheListingAndCallDialsTheLister)
{
    startJourney(GetParam());
    auto details = searchAndOpenFirstResult();
    ASSERT_TRUE(details);

    tap("geoLocatoin_mc");
    ASSERT_EQ(details->mediaBox()->tab(), FileInformationTabe::Tab::Map);
    auto views = shownWebViews();
    ASSERT_EQ(views.size(), 1u) << "the map tab shows one web view";
    EXPECT_NE(views.front()->location().find("markerAndPanTo.html"), std::string::npos);
    // The stand-in's caption names the run's own folder: covered before the comparison.
    auto frame = m_backend->screenFrame();
    ASSERT_TRUE(frame);
    auto port = views.front()->viewPort();
    // Covers a strip 24 pixels high along the top of the view, across its full width.
    frame.value()->fillRect({ int(port.x), int(port.y), int(port.width), 24 }, 0xFFFFFFFF);
    EXPECT_TRUE(matchesGolden(*frame.value(), "journey-map-" + GetParam()));

    tap("call_mc");
    auto const& opened = m_backend->device().recordedUrls().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened.back().starts_with("tel:")) << opened.back();
    // The dialled address must be the one the details page itself offers, not merely some
    // telephone address.
    EXPECT_EQ(opened.back(), details->callTarget());

    backTo("page_contentSearch");
    EXPECT_TRUE(shownWebViews().empty()) << "leaving the details removes the map";
    // The pointers in views keep the object alive, so it can still be asked after the page has
    // gone.
    EXPECT_TRUE(views.front()->isDisposed());
    backTo("page_1");
    backTo("home");
    expectHomeAsAtStart();
}

TEST_P(ListingJourney, aFavouriteIsAddedKeptAcrossRunsOpenedAndRemoved)
{
    startJourney(GetParam());
    ASSERT_TRUE(searchAndOpenFirstResult());
    EXPECT_EQ(favouriteFrame(), "false");
    tap("favorit_mc");
    EXPECT_EQ(favouriteFrame(), "true");

    // The app ends and starts again on the same device.
    stop();
    // What is found from here on must come from the device's storage, as the first run's app is
    // gone.
    startJourney(GetParam());
    tap("favorit_css");
    ASSERT_TRUE(reachPage("favorit"));
    auto favourites = page<FavoritListState>();
    ASSERT_TRUE(favourites);
    EXPECT_EQ(favourites->list()->length(), 1u) << "the favourite outlives the run";

    ASSERT_TRUE(openFirstRow(*favourites->list(), FavoritListState::detailsPageId));
    EXPECT_EQ(favouriteFrame(), "true");
    tap("favorit_mc");
    EXPECT_EQ(favouriteFrame(), "false");

    // Back on the favourites, now empty: they say so and go back home.
    EXPECT_FALSE(hand().back());
    // back() is used directly because no single page is awaited here: the empty favourites page
    // first puts up its notice and then leaves by itself.
    EXPECT_TRUE(hand().waitUntil([this] { return noticeText() == "موردی یافت نشد"; }));
    EXPECT_TRUE(reachPage("home"));
    expectScreen("journey-favourites-removed-" + GetParam());
    // The notice is still up over home and has to be closed before home can match its first look.
    answerNotice("بازگشت");
    EXPECT_TRUE(noticeText().empty());
    expectHomeAsAtStart();
}

TEST_P(ListingJourney, theBackKeyWalksTheWholeWayHomeAndThenLeavesTheApp)
{
    startJourney(GetParam());
    auto results = searchFromHome();
    ASSERT_TRUE(results);
    tap("more_mc");
    ASSERT_TRUE(reachPage("searchMore"));
    backTo("page_contentSearch");
    // The page is fetched again, since the visit to the advanced form may have replaced the
    // earlier object.
    ASSERT_TRUE(openFirstRow(*page<SearchListEstate>()->list(), "page_fileInformation"));
    tap("image_mc");
    ASSERT_TRUE(DarkBox::ME()->isVisible());

    backTo("page_fileInformation");
    EXPECT_FALSE(DarkBox::ME()->isVisible());
    backTo("page_contentSearch");
    backTo("page_1");
    tap("searchCaseBody_mc/kind_mc");
    auto picker = findIn<PopMenu1>(*m_shell);
    ASSERT_TRUE(picker && picker->isShown());
    // With the picker open this back keeps page_1, so the next check is what proves that the key
    // was used on the picker.
    backTo("page_1");
    EXPECT_FALSE(picker->isShown()) << "back closes the open picker first";
    backTo("home");
    expectHomeAsAtStart();
    // True means the app did not take the key; every backTo() above expects false.
    EXPECT_TRUE(hand().back()) << "on home the back key is left to the device";
}

TEST_P(ListingJourney, aListingOpensByItsCode)
{
    startJourney(GetParam());
    tap("page_1");
    ASSERT_TRUE(reachPage("page_1"));
    // Switches the search page to its form for a code.
    tap("searchCalseById");
    typeInto("searchCaseByIdBody_mc/location_mc", "1005");
    tap("search_mc");
    ASSERT_TRUE(reachPage("page_fileInformation"));
    auto details = page<FileInformation>();
    ASSERT_TRUE(details);
    // More than 10 rows is taken as the sign that the service's answer has filled the details.
    ASSERT_TRUE(hand().waitUntil([&details] { return details->list()->length() > 10; }));
    EXPECT_EQ(StaticVar::contentInformation()->IdCase, 1005);
    backTo("page_1");

    tap("searchCalseById");
    // Letters in place of digits: the app must answer with a notice and stay on the search page.
    typeInto("searchCaseByIdBody_mc/location_mc", "کد");
    tap("search_mc");
    EXPECT_FALSE(noticeText().empty()) << "a code that is no number is refused";
    EXPECT_EQ(shownPageId(), "page_1");
    expectScreen("journey-code-refused-" + GetParam());
    backTo("page_1");
    EXPECT_TRUE(noticeText().empty()) << "the first back closes the notice";
    backTo("home");
}

TEST_P(ListingJourney, theAdvancedSearchNarrowsTheResultsByBedroomsAndParking)
{
    startJourney(GetParam());
    ASSERT_TRUE(searchFromHome());
    tap("more_mc");
    ASSERT_TRUE(reachPage("searchMore"));
    typeInto("scrol_mc/CountBed_mc", "2");
    tap("scrol_mc/chekBox_mc/Parking_option");
    tap("search2_mc");
    ASSERT_TRUE(hand().waitUntil([this] { return shownPageId() == "page_contentSearch"; }));
    // The page shows before its narrowed rows have come, so more frames run before they are read.
    hand().wait(90);
    auto rows = StaticVar::GetListFileContentStaic();
    // An empty answer would let the loop below pass without checking a single row.
    ASSERT_TRUE(rows && !rows->empty());
    for (auto const& row : *rows) {
        EXPECT_EQ(row->CountBed, 2) << row->IdCase;
        // A listing without a parking value becomes an empty text and so fails the check.
        auto parking = row->Parking.value_or("");
        // Upper and lower case count as equal. The unsigned char parameter matters, as tolower is
        // undefined for negative values.
        std::transform(
            parking.begin(), parking.end(), parking.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(parking, "true") << row->IdCase;
    }
    EXPECT_EQ(page<SearchListEstate>()->list()->length(), rows->size());
    expectScreen("journey-advanced-results-" + GetParam());
    // The narrowed list took the place of the advanced form in the history.
    backTo("page_contentSearch");
    // Only one back leads from the results to the search page, so the advanced form is not met
    // again.
    backTo("page_1");
    backTo("home");
}

// Each journey runs once per profile, and the profile's name also picks its golden images.
INSTANTIATE_TEST_SUITE_P(Sizes, ListingJourney, ::testing::Values("desktop", "android"));

}
