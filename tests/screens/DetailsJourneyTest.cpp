#include "tests/screens/ScreensRun.h"

#include "src/client/StaticVar.h"
#include "src/client/localData/FavoritList.h"
#include "src/client/map/AddMarker.h"
#include "src/client/webservice/restServices/GetFileInformation.h"
#include "src/screens/ui/FavoritListState.h"
#include "src/screens/ui/FileInformation.h"
#include "src/screens/ui/FileInformationTabe.h"
#include "src/screens/ui/SearchListEstate.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/shell/popForm/PopMenuContent.h"
#include "src/toolkit/Obj.h"
#include "src/viewer/darkBox/DarkBox.h"

#include "platform/device/WebView.h"
#include "platform/display/MovieClip.h"

namespace app::test {

namespace {

    class DetailsJourney : public ScreensRun, public ::testing::WithParamInterface<std::string> {
    protected:
        // The details page of a listing the service knows, its answer arrived.
        std::shared_ptr<FileInformation> openDetails(double idCase)
        {
            auto selected = std::make_shared<GetListFileContentResult>();
            selected->IdCase = idCase;
            StaticVar::contentInformation() = selected;
            navigate("page_fileInformation", 4);
            settle();
            auto details = page<FileInformation>();
            EXPECT_TRUE(details);
            if (!details)
                return nullptr;
            waitFor([&details] { return !details->caller()->data->empty(); });
            settle(60);
            return details;
        }
        std::shared_ptr<rt::DisplayObject> part(rt::DisplayObjectContainer const& in, std::string const& name)
        {
            auto found = Obj::get(name, &in);
            EXPECT_TRUE(found) << name;
            return found;
        }
        std::string noticeText() const
        {
            auto notice = findIn<PopMenu2>(*m_shell);
            if (!notice || !notice->isShown() || !notice->shownContent())
                return {};
            return notice->shownContent()->mainTXT;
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
    waitFor([&details] { return !details->caller()->data->empty(); });
    settle(60);
    EXPECT_GT(details->list()->length(), 10u);
    EXPECT_TRUE(details->callTarget().starts_with("tel:"));
    ASSERT_FALSE(details->mediaBox()->photos().empty());
    waitFor([] { return false; }, 1500);
    settle(30);
    expectScreen("screens-details-" + GetParam());

    tapOn(*part(*details, "call_mc"));
    ASSERT_FALSE(m_backend->device().recordedUrls().opened().empty());
    EXPECT_EQ(m_backend->device().recordedUrls().opened().back(), details->callTarget());

    tapOn(*part(*details->mediaBox(), "image_mc"));
    settle(30);
    ASSERT_TRUE(DarkBox::ME());
    EXPECT_TRUE(DarkBox::ME()->isVisible());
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
    EXPECT_EQ(FavoritList::getIndex(1005), 0);

    tapOn(*part(*m_shell, "favorit_css"));
    settle(60);
    ASSERT_EQ(shownPageId(), "favorit");
    EXPECT_EQ(StaticVar::GetListFileContentStaic(), FavoritList::favoritList());
    auto favourites = page<FavoritListState>();
    ASSERT_TRUE(favourites);
    EXPECT_EQ(favourites->list()->length(), 1u);
    expectScreen("screens-favourites-desktop");

    auto row = findIn<LinkItem>(*favourites->list());
    ASSERT_TRUE(row);
    tapOn(*row);
    settle(60);
    EXPECT_EQ(shownPageId(), FavoritListState::detailsPageId);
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

TEST_F(DetailsJourney, aCodeTheServiceDoesNotKnowSaysSoAndGoesBack)
{
    startHome();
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
    auto view = box->mapView()->mapStage();
    ASSERT_TRUE(view);
    tapOn(*part(*box, "camera_mc"));
    EXPECT_FALSE(box->mapView());
    tapOn(*part(*box, "geoLocatoin_mc"));
    settle(10);
    ASSERT_TRUE(box->mapView());
    auto shown = box->mapView()->mapStage();
    ASSERT_TRUE(shown);
    navigate("home", 0);
    settle(60);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_TRUE(shown->isDisposed());
}

}
