/*
 * Walks through the details page of a listing: how it is reached, its photo box with map and video
 * tabs, its call button, and answers that fail, come late or were kept from an earlier visit. The
 * chosen listing is handed over through StaticVar::contentInformation, so it has to be set before
 * the page is opened. The page then asks the service and fills its list and photo box from the
 * answer. Tests use waitFor for the service and files, settle for frames and advance for the
 * clock, and set faults before the request they should hit.
 */
#include "tests/screens/ScreensRun.h"

#include "src/client/StaticVar.h"
#include "src/client/localData/FavoritList.h"
#include "src/client/map/AddMarker.h"
#include "src/client/webservice/restServices/GetFileInformation.h"
#include "src/screens/ui/FavoritListState.h"
#include "src/screens/ui/FileInformation.h"
#include "src/screens/ui/FileInformationLinkItem.h"
#include "src/screens/ui/FileInformationTabe.h"
#include "src/screens/ui/SearchListEstate.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/appManager/PageManager.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/shell/popForm/PopMenuContent.h"
#include "src/toolkit/Obj.h"
#include "src/viewer/darkBox/DarkBox.h"

#include "platform/device/WebView.h"
#include "platform/display/MovieClip.h"

namespace app::test {

namespace {

    // Listings of the seeded sample service: one without a mobile number but with a phone
    // number, one without photos, one with three.
    constexpr double listingWithTelOnly = 1015;
    constexpr double listingWithoutPhotos = 1006;
    // Three photos are the fewest that give one of them a neighbour on both sides.
    constexpr double listingWithThreePhotos = 1001;

    class DetailsJourney : public ScreensRun, public ::testing::WithParamInterface<std::string> {
    protected:
        // Opens the details page of a listing without waiting for its answer.
        std::shared_ptr<FileInformation> startDetails(double idCase)
        {
            // Only the code is filled in, so whatever else the page shows has to come from the
            // answer or a kept copy. The result must be stored before navigate, because the page
            // takes its listing from there.
            auto selected = std::make_shared<GetListFileContentResult>();
            selected->IdCase = idCase;
            StaticVar::contentInformation() = selected;
            navigate("page_fileInformation", 4);
            settle();
            auto details = page<FileInformation>();
            EXPECT_TRUE(details);
            return details;
        }
        // The details page of a listing the service knows, its answer arrived.
        std::shared_ptr<FileInformation> openDetails(double idCase)
        {
            auto details = startDetails(idCase);
            // The expectation in startDetails does not stop the test, so a missing page is caught
            // here before the wait below uses it.
            if (!details)
                return nullptr;
            waitFor([&details] { return !details->caller()->data->empty(); });
            settle(60);
            return details;
        }
        bool preLoaderShows(FileInformation const& details)
        {
            auto preLoader = Obj::get("preLoader_mc", &details);
            // A page without a preloader counts as one that does not show it.
            return preLoader && preLoader->isVisible();
        }
        std::string favouriteFrame(FileInformation const& details)
        {
            return std::dynamic_pointer_cast<rt::MovieClip>(Obj::get("favorit_mc", &details))
                ->currentFrameLabel();
        }
    };

}

TEST_P(DetailsJourney, aResultRowOpensItsDetailsWithCaptionsPhotosAndACallButton)
{
    startHome(GetParam());
    // The result list is made by hand with a single row, so the results page has something to tap
    // without a search. It must be in place before the page opens.
    StaticVar::GetListFileContentStaic() = std::make_shared<ResultList<GetListFileContentResult>>();
    auto row = std::make_shared<GetListFileContentResult>();
    row->IdCase = 1005;
    StaticVar::GetListFileContentStaic()->push_back(row);
    navigate("page_contentSearch", 3);
    settle(60);
    auto results = page<SearchListEstate>();
    ASSERT_TRUE(results);
    auto rows = findIn<LinkItem>(*results->list());
    ASSERT_TRUE(rows);
    tapOn(*rows);
    settle(60);
    ASSERT_EQ(shownPageId(), "page_fileInformation");
    auto details = page<FileInformation>();
    ASSERT_TRUE(details);
    // The list and the photo box are filled from the answer, so the checks that follow have to
    // wait for it.
    waitFor([&details] { return !details->caller()->data->empty(); });
    settle(60);
    EXPECT_GT(details->list()->length(), 10u);
    EXPECT_TRUE(details->callTarget().starts_with("tel:"));
    ASSERT_FALSE(details->mediaBox()->photos().empty());
    // Gives the photo file time to load before the screen is compared.
    waitFor([] { return false; }, 1500);
    settle(30);
    ASSERT_TRUE(settleUntilPicturesShow(*details->mediaBox()));
    expectScreen("screens-details-" + GetParam());

    tapOn(*part(*details, "call_mc"));
    ASSERT_FALSE(m_backend->device().recordedUrls().opened().empty());
    // The address is compared with the page's own target, so the test does not depend on the
    // number in the sample data.
    EXPECT_EQ(m_backend->device().recordedUrls().opened().back(), details->callTarget());

    tapOn(*part(*details->mediaBox(), "image_mc"));
    settle(30);
    ASSERT_TRUE(DarkBox::ME());
    EXPECT_TRUE(DarkBox::ME()->isVisible());
    // With the photo viewer open, the back key must not leave the page: the details are still
    // shown afterwards.
    EXPECT_FALSE(m_backend->pressBack());
    settle(30);
    EXPECT_EQ(shownPageId(), "page_fileInformation");
}

INSTANTIATE_TEST_SUITE_P(Sizes, DetailsJourney, ::testing::Values("desktop", "android"));

TEST_F(DetailsJourney, aFavouriteIsAddedListedOpenedAndRemoved)
{
    startHome();
    auto details = openDetails(1005);
    ASSERT_TRUE(details);
    EXPECT_EQ(favouriteFrame(*details), "false");
    tapOn(*part(*details, "favorit_mc"));
    EXPECT_EQ(favouriteFrame(*details), "true");
    // The index is the place in the favourites list, 0 for the first entry and -1 for a listing
    // that is not in it.
    EXPECT_EQ(FavoritList::getIndex(1005), 0);

    tapOn(*part(*m_shell, "favorit_css"));
    settle(60);
    ASSERT_EQ(shownPageId(), "favorit");
    // This compares pointers: the favourites page works on the favourites list itself, not on a
    // copy of it.
    EXPECT_EQ(StaticVar::GetListFileContentStaic(), FavoritList::favoritList());
    auto favourites = page<FavoritListState>();
    ASSERT_TRUE(favourites);
    EXPECT_EQ(favourites->list()->length(), 1u);
    expectScreen("screens-favourites-desktop");

    auto row = findIn<LinkItem>(*favourites->list());
    ASSERT_TRUE(row);
    tapOn(*row);
    settle(60);
    // From the favourites the details open under a page id of their own, though the page class is
    // the same.
    EXPECT_EQ(shownPageId(), FavoritListState::detailsPageId);
    // The variable now has to point at the newly opened page; the old one would show the frame of
    // the earlier visit.
    details = page<FileInformation>();
    ASSERT_TRUE(details);
    waitFor([&details] { return !details->caller()->data->empty(); });
    settle(30);
    EXPECT_EQ(favouriteFrame(*details), "true");
    tapOn(*part(*details, "favorit_mc"));
    EXPECT_EQ(favouriteFrame(*details), "false");
    EXPECT_EQ(FavoritList::getIndex(1005), -1);
    EXPECT_TRUE(FavoritList::favoritList()->empty());
}

TEST_F(DetailsJourney, aKeptAnswerHoldsThePhotoUntilThePageAreaIsOpenThenItLoads)
{
    startHome();
    // The first visit is what leaves a kept answer behind for the second.
    ASSERT_TRUE(openDetails(listingWithThreePhotos));
    navigate("page_1", 1);
    settle(60);
    // The kept answer arrives while the area plays open: the photo list is made, the photo waits.
    navigate("page_fileInformation", 4);
    // The page area is a clip that plays while it opens; it counts as open on its last frame.
    auto& area = *m_shell->pageManagerObject();
    int heldFrames = 0;
    // Runs one tick at a time, at most 60, and ends as soon as the page exists and the area has
    // reached its last frame.
    for (int tick = 0; tick < 60 && !(page<FileInformation>() && area.currentFrame() == area.totalFrames());
         ++tick) {
        m_backend->runTicks(1);
        auto details = page<FileInformation>();
        // Skips the ticks before the photo list is made and the one on which the area is already
        // open. What is left are the frames on which the photo must be held back.
        if (!details || details->mediaBox()->photos().empty() || area.currentFrame() == area.totalFrames())
            continue;
        ++heldFrames;
        auto picture = findIn<LightImage>(*details->mediaBox());
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->Url()) << "no photo is asked for while the area opens";
        EXPECT_TRUE(Obj::get("preLoader_mc", details->mediaBox().get())->isVisible());
    }
    // Without at least one such frame the checks in the loop would not have run, and the test
    // would prove nothing.
    EXPECT_GT(heldFrames, 0) << "the answer came before the area was open";
    auto details = page<FileInformation>();
    ASSERT_TRUE(details);
    ASSERT_EQ(area.currentFrame(), area.totalFrames());
    auto picture = findIn<LightImage>(*details->mediaBox());
    ASSERT_TRUE(picture);
    // One more frame lets the page notice that the area is open and ask for its first photo.
    settle(1);
    ASSERT_TRUE(picture->Url());
    EXPECT_EQ(*picture->Url(), details->mediaBox()->photos().front());
    // Its file is read, decoded and sized over the next frames.
    auto shown = [&picture] { return picture->shownBitmapData() != nullptr; };
    // Each round first gives the file work time and then runs a frame, since the picture needs
    // both to appear.
    for (int tick = 0; tick < 200 && !shown(); ++tick) {
        waitFor(shown, 20);
        settle(1);
    }
    ASSERT_TRUE(shown());
    settle(10);
    EXPECT_FALSE(Obj::get("preLoader_mc", details->mediaBox().get())->isVisible());
}

TEST_F(DetailsJourney, aCodeTheServiceDoesNotKnowSaysSoAndGoesBack)
{
    startHome();
    // Another page is visited first, so that going back has a known place to end at.
    navigate("page_1", 1);
    settle();
    auto selected = std::make_shared<GetListFileContentResult>();
    selected->IdCase = 987654;
    StaticVar::contentInformation() = selected;
    navigate("page_fileInformation", 4);
    settle();
    waitFor([this] { return !noticeText().empty(); });
    EXPECT_EQ(noticeText(), "موردی یافت نشد");
    settle(60);
    EXPECT_EQ(shownPageId(), "page_1");
}

TEST_F(DetailsJourney, leavingTheDetailsWhileTheMapShowsRemovesTheMap)
{
    startHome();
    auto details = openDetails(1005);
    ASSERT_TRUE(details);
    auto box = details->mediaBox();
    tapOn(*part(*box, "geoLocatoin_mc"));
    settle(10);
    ASSERT_EQ(box->tab(), FileInformationTabe::Tab::Map);
    ASSERT_TRUE(box->mapView());
    // The map's stage is held here, so that it can still be asked whether it was disposed after
    // the box has dropped it.
    auto view = box->mapView()->mapStage();
    ASSERT_TRUE(view);
    tapOn(*part(*box, "camera_mc"));
    // Switching to the photo tab takes the map away, and coming back to the map tab makes one
    // again.
    EXPECT_FALSE(box->mapView());
    tapOn(*part(*box, "geoLocatoin_mc"));
    settle(10);
    ASSERT_TRUE(box->mapView());
    auto shown = box->mapView()->mapStage();
    ASSERT_TRUE(shown);
    // This time the page is left with the map still showing, which must dispose of the second
    // stage too.
    navigate("home", 0);
    settle(60);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_TRUE(shown->isDisposed());
}

constexpr char const* noInternet = "دسترسی به اینترنت امکان پذیر نمی باشد";

TEST_F(DetailsJourney, aGarbageAnswerSaysNoInternetAndGoesBack)
{
    // An unreadable answer sends the user back to the page before, whereas a dropped connection,
    // tested further below, keeps the page and asks again.
    service().faults().set("GetFileInformation", { .mode = listing::FaultMode::Garbage });
    startHome();
    navigate("page_1", 1);
    settle();
    ASSERT_TRUE(startDetails(1005));
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == noInternet; }));
    settle(60);
    EXPECT_EQ(shownPageId(), "page_1");
}

TEST_F(DetailsJourney, theBackKeyLeavesASlowAnswerUnheard)
{
    service().faults().set("GetFileInformation", { .mode = listing::FaultMode::Stall });
    startHome();
    navigate("page_1", 1);
    settle();
    auto details = startDetails(1005);
    ASSERT_TRUE(details);
    // A plain pause: the answer is held, so the preloader has to remain and no notice may appear.
    waitFor([] { return false; }, 300);
    settle();
    EXPECT_TRUE(preLoaderShows(*details));
    EXPECT_EQ(noticeText(), "");
    // The shell takes the back key: the previous page returns.
    EXPECT_FALSE(m_backend->pressBack());
    settle(60);
    EXPECT_EQ(shownPageId(), "page_1");
    // The answer is let go after the page has been left. It must not change the shown page, nor
    // fill the data or the list of the old one, which the test still holds.
    service().faults().release();
    service().faults().clear();
    waitFor([] { return false; }, 500);
    settle(60);
    EXPECT_EQ(shownPageId(), "page_1");
    EXPECT_TRUE(details->caller()->data->empty());
    EXPECT_EQ(details->list()->length(), 0u);
}

TEST_F(DetailsJourney, withoutTheServiceItSaysNoInternetAndAsksAgainAfterTwentySeconds)
{
    // Only the first request is dropped, so the repeat can succeed.
    service().faults().set("GetFileInformation", { .mode = listing::FaultMode::Drop, .times = 1 });
    startHome();
    auto details = startDetails(1005);
    ASSERT_TRUE(details);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == noInternet; }));
    EXPECT_TRUE(preLoaderShows(*details));
    EXPECT_EQ(shownPageId(), "page_fileInformation");
    // 19,000 and then 1,000 add up to the twenty seconds: after the first step there must be no
    // data yet, after the second it must arrive.
    m_backend->advance(19'000);
    EXPECT_FALSE(waitFor([&details] { return !details->caller()->data->empty(); }, 300));
    m_backend->advance(1'000);
    ASSERT_TRUE(waitAndSettle([&details] { return !details->caller()->data->empty(); }));
    EXPECT_FALSE(preLoaderShows(*details));
    EXPECT_GT(details->list()->length(), 10u);
    EXPECT_EQ(shownPageId(), "page_fileInformation");
}

TEST_F(DetailsJourney, aListingSeenBeforeShowsItsKeptCopyWithoutTheService)
{
    startHome();
    auto first = openDetails(1005);
    ASSERT_TRUE(first);
    auto rows = first->list()->length();
    ASSERT_GT(rows, 10u);
    navigate("home", 0);
    settle(60);
    // The service fails from here on, so the rows of the second visit can only come from the kept
    // copy.
    service().faults().set("GetFileInformation", { .mode = listing::FaultMode::Drop });
    auto again = startDetails(1005);
    ASSERT_TRUE(again);
    // The kept copy shows inside the request, before the service answers anything.
    EXPECT_EQ(again->list()->length(), rows);
    EXPECT_FALSE(preLoaderShows(*again));
    // Leaves time for the request behind the kept copy to fail. That failure must stay silent and
    // leave the rows as they are.
    waitFor([] { return false; }, 500);
    settle(60);
    service().faults().clear();
    EXPECT_EQ(noticeText(), "");
    EXPECT_EQ(shownPageId(), "page_fileInformation");
    EXPECT_EQ(again->list()->length(), rows);
    EXPECT_TRUE(again->callTarget().starts_with("tel:"));
}

TEST_F(DetailsJourney, withoutAMobileNumberTheCallButtonAndTheTelRowDialTel)
{
    startHome();
    auto details = openDetails(listingWithTelOnly);
    ASSERT_TRUE(details);
    auto const& record = details->caller()->data->front();
    // Checks the sample record first, so that a change in the data shows up here and not as a
    // wrong call target.
    ASSERT_FALSE(record->Mobile && !record->Mobile->empty());
    ASSERT_TRUE(record->Tel && !record->Tel->empty());
    EXPECT_EQ(details->callTarget(), "tel:" + *record->Tel);
    tapOn(*part(*details, "call_mc"));
    // This is a reference to the growing list, so the second tap shows up in it without asking
    // again.
    auto const& opened = m_backend->device().recordedUrls().opened();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), details->callTarget());
    std::vector<std::shared_ptr<FileInformationLinkItem>> callRows;
    // Collects the rows that can dial. With no mobile number in the record, just one is expected.
    for (auto const& row : Obj::findAllClass<FileInformationLinkItem>(details->list().get())) {
        if (!row->callTarget().empty())
            callRows.push_back(row);
    }
    ASSERT_EQ(callRows.size(), 1u);
    EXPECT_EQ(callRows.front()->callTarget(), details->callTarget());
    // The size is kept before the tap, because both taps open the same address and the last entry
    // alone would not show that the row did anything.
    auto before = opened.size();
    tapOn(*callRows.front());
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back(), details->callTarget());
}

TEST_F(DetailsJourney, aListingWithoutPhotosKeepsTheDrawnPhotoAreaAndTheVideoTabShowsItsPanel)
{
    startHome();
    auto details = openDetails(listingWithoutPhotos);
    ASSERT_TRUE(details);
    auto box = details->mediaBox();
    EXPECT_TRUE(box->photos().empty());
    EXPECT_FALSE(part(*box, "preLoader_mc")->isVisible());
    // With no photo to move to, both arrows are drawn faint.
    for (auto const* arrow : { "nexPic_mc", "prevPic_mc" })
        EXPECT_NEAR(part(*box, arrow)->alpha(), 0.3, 1e-6) << arrow;
    tapOn(*part(*box, "image_mc"));
    settle(30);
    // A tap on the empty photo area must not open the viewer.
    EXPECT_FALSE(DarkBox::ME()->isOpen());

    tapOn(*part(*box, "movie_mc"));
    settle(10);
    EXPECT_EQ(box->tab(), FileInformationTabe::Tab::Video);
    EXPECT_TRUE(part(*box, "activeMovie_mc")->isVisible());
    for (auto const* hidden : { "image_mc", "nexPic_mc", "prevPic_mc", "activePic_mc", "mapBox_mc" })
        EXPECT_FALSE(part(*box, hidden)->isVisible()) << hidden;
    EXPECT_FALSE(box->mapView());
    // A web view may exist, but none may be attached while the video panel shows.
    for (auto const& view : m_backend->device().webViews())
        EXPECT_FALSE(view->isAttached()) << view->location();
    expectScreen("screens-details-video-desktop");
}

// In the middle of three photos the viewer offers a photo on either side; the box then takes
// back the photo the viewer closed on.
TEST_F(DetailsJourney, theMiddleOfThreePhotosShowsBothArrowsAndTheBoxKeepsThePhotoClosedOn)
{
    startHome();
    auto details = openDetails(listingWithThreePhotos);
    ASSERT_TRUE(details);
    auto box = details->mediaBox();
    ASSERT_EQ(box->photos().size(), 3u);
    // Moves the box from the first photo to the second, so that the viewer opens on index 1.
    tapOn(*part(*box, "nexPic_mc"));
    tapOn(*part(*box, "image_mc"));
    settle(30);
    auto viewer = DarkBox::ME();
    ASSERT_TRUE(viewer->isOpen());
    // Compares the viewer's index and the visibility of both arrows in one go. At index 0 the
    // previous arrow is hidden, at index 2 the next one, and at index 1 both show.
    auto expectArrows = [&viewer](unsigned index, bool previous, bool next) {
        EXPECT_EQ(DarkBox::getCurrentImageIndex(), index);
        EXPECT_EQ(viewer->prevArrow()->isVisible(), previous) << "at photo " << index;
        EXPECT_EQ(viewer->nextArrow()->isVisible(), next) << "at photo " << index;
    };
    expectArrows(1, true, true);
    // Each arrow of the middle photo takes its tap.
    tapOn(*viewer->prevArrow());
    settle(30);
    expectArrows(0, false, true);
    tapOn(*viewer->nextArrow());
    settle(30);
    expectArrows(1, true, true);
    tapOn(*viewer->nextArrow());
    settle(30);
    expectArrows(2, true, false);

    EXPECT_FALSE(m_backend->pressBack());
    settle(60);
    EXPECT_FALSE(viewer->isOpen());
    // The box was on index 1 when the viewer opened and takes over 2 from it. As that is the last
    // photo, its next arrow no longer takes the mouse while the previous one does.
    EXPECT_EQ(box->currentIndex(), 2);
    EXPECT_FALSE(part(*box, "nexPic_mc")->mouseEnabled());
    EXPECT_TRUE(part(*box, "prevPic_mc")->mouseEnabled());
}

}
