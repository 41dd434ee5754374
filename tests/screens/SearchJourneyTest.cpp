/*
 * Drives the property search from the home page through the search form to results, a single
 * listing or a notice, using taps and typed text on the headless app. The tests put faults on the
 * service to shape its answers, then check the page on show, the notice text, the static search
 * criteria and, in places, a golden image. Two clocks matter: waitFor spends real time so the
 * loopback service can answer, while settle and advance move the app's virtual time, on which
 * frames and retry delays run. A fault aimed at a request must be set before the step that sends
 * it.
 */
#include "tests/screens/ScreensRun.h"

#include "src/client/StaticVar.h"
#include "src/client/localData/FavoritList.h"
#include "src/client/restZorvService/RestZorvService.h"
#include "src/client/webservice/restServices/GetListFileContent.h"
#include "src/persian/Unicode.h"
#include "src/screens/ui/SearchEstateFristPage.h"
#include "src/screens/ui/SearchListEstate.h"
#include "src/screens/ui/searchLinkItem.h"
#include "src/screens/zorvane.h"
#include "src/shell/PopMenu1.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/popForm/PopButton.h"
#include "src/shell/popForm/PopMenuContent.h"
#include "src/toolkit/Obj.h"

#include "platform/display/MovieClip.h"

namespace app::test {

namespace {

    // The parameter is the device profile, which also ends the golden image names. Tests declared
    // with TEST_F on this class run once on the default profile and must not call GetParam, which
    // has no value there.
    class SearchJourney : public ScreensRun, public ::testing::WithParamInterface<std::string> {
    protected:
        // The first search page with its two lookup lists arrived.
        std::shared_ptr<SearchEstateFristPage> openSearchPage()
        {
            navigate("page_1", 1);
            settle();
            auto search = page<SearchEstateFristPage>();
            EXPECT_TRUE(search);
            // EXPECT records the failure but does not leave the function, and ASSERT cannot be
            // used in one that returns a value. The null return lets the caller's ASSERT_TRUE stop
            // the test.
            if (!search)
                return nullptr;
            // A kindId of -1 means the deal kinds have not arrived, and an empty caseTitle the
            // same for the types. A timeout here marks the test failed yet still returns the page.
            EXPECT_TRUE(waitAndSettle([] {
                return SearchEstateFristPage::criteria().kindId != -1
                    && !SearchEstateFristPage::criteria().caseTitle.empty();
            }));
            return search;
        }
    };

}

TEST_F(ScreensRun, theHostOpensOnTheHomePageWithTheScreensDocument)
{
    startHome();
    EXPECT_TRUE(std::dynamic_pointer_cast<zorvane>(m_shell));
    EXPECT_EQ(shownPageId(), "home");
    EXPECT_EQ(RestZorvService::domain(), service().serviceUrl());
    EXPECT_EQ(Unicode::estesna, U"-[]\u00BB\u00AB)(\":");
    EXPECT_TRUE(FavoritList::favoritList());
}

TEST_P(SearchJourney, aSearchByRegionDealKindAndTypeShowsTheResults)
{
    startHome(GetParam());
    auto search = openSearchPage();
    ASSERT_TRUE(search);
    typeInto(*part(*search, "searchCaseBody_mc/location_mc"), "تهران");
    EXPECT_EQ(SearchEstateFristPage::criteria().locationEstate, "تهران");
    tapOn(*part(*search, "searchCaseBody_mc/kind_mc"));
    choose("رهن و اجاره");
    tapOn(*part(*search, "searchCaseBody_mc/case_mc"));
    choose("آپارتمان");
    // The titles picked must land in the criteria as ids. Deal kind starts on 1 once its list has
    // loaded, so 3 shows that the choice replaced the default.
    EXPECT_EQ(SearchEstateFristPage::criteria().kindId, 3);
    EXPECT_EQ(SearchEstateFristPage::criteria().caseId, 1);
    expectScreen("screens-search-" + GetParam());

    tapOn(*part(*search, "search_mc"));
    ASSERT_TRUE(search->searchCaller());
    // The result is dropped because the page and list checks below fail anyway if no answer came.
    waitFor([&search] { return !search->searchCaller()->data->empty(); });
    settle(60);
    ASSERT_EQ(shownPageId(), "page_contentSearch");
    auto results = page<SearchListEstate>();
    ASSERT_TRUE(results);
    ASSERT_TRUE(results->list());
    EXPECT_GT(results->list()->length(), 0u);
    EXPECT_EQ(results->list()->length(), StaticVar::GetListFileContentStaic()->size());
    // The condition never holds, so this spends the full default 10 seconds of real time, letting
    // picture requests be answered before frames are run to decode and fade them in.
    waitAndSettle([&results] { return false; });
    ASSERT_TRUE(settleUntilPicturesShow(*results->list()));
    expectScreen("screens-results-" + GetParam());
}

// Covers the TEST_P cases below this line as well as the one above, so each runs once per profile.
INSTANTIATE_TEST_SUITE_P(Sizes, SearchJourney, ::testing::Values("desktop", "android"));

TEST_P(SearchJourney, aSearchThatFindsNothingSaysSoAndStays)
{
    service().faults().set("GetListFileContent", { .mode = listing::FaultMode::Empty });
    startHome(GetParam());
    auto search = openSearchPage();
    ASSERT_TRUE(search);
    typeInto(*part(*search, "searchCaseBody_mc/location_mc"), "ناکجاآباد");
    tapOn(*part(*search, "search_mc"));
    // Waits on the raw answer, a quoted empty array, because data is empty before the answer too
    // and could not signal its arrival.
    waitFor([&search] { return search->searchCaller()->pureData() == "\"[]\""; });
    settle();
    service().faults().clear();
    EXPECT_EQ(noticeText(), "موردی یافت نشد");
    EXPECT_EQ(shownPageId(), "page_1");
    expectScreen("screens-search-none-" + GetParam());
}

TEST_P(SearchJourney, withoutTheServiceTheListsSayNoInternetAndAskAgainAfterTwentySeconds)
{
    // With times at 1 the first request is dropped and the repeat gets a real answer.
    service().faults().set("GetDataRequestKind", { .mode = listing::FaultMode::Drop, .times = 1 });
    startHome(GetParam());
    navigate("page_1", 1);
    settle();
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == "دسترسی به اینترنت امکان پذیر نمی باشد"; }));
    EXPECT_EQ(SearchEstateFristPage::criteria().kindId, -1);
    expectScreen("screens-search-no-internet-" + GetParam());
    m_backend->advance(19'000);
    // At 19 of the 20 seconds no repeat may have gone out. The 300 ms are real time, enough for a
    // premature request to be answered, and do not move the virtual clock towards the retry.
    EXPECT_FALSE(waitFor([] { return SearchEstateFristPage::criteria().kindId != -1; }, 300));
    m_backend->advance(1'000);
    EXPECT_TRUE(waitAndSettle([] { return SearchEstateFristPage::criteria().kindId == 1; }));
    EXPECT_EQ(SearchEstateFristPage::criteria().kindTitle, "فروش");
}

TEST_F(SearchJourney, aGarbageAnswerToTheSearchSaysNoInternet)
{
    service().faults().set("GetListFileContent", { .mode = listing::FaultMode::Garbage });
    startHome();
    auto search = openSearchPage();
    ASSERT_TRUE(search);
    typeInto(*part(*search, "searchCaseBody_mc/location_mc"), "تهران");
    tapOn(*part(*search, "search_mc"));
    EXPECT_TRUE(waitAndSettle([this] { return noticeText() == "دسترسی به اینترنت امکان پذیر نمی باشد"; }));
    service().faults().clear();
    EXPECT_EQ(shownPageId(), "page_1");
}

TEST_F(SearchJourney, theBackKeyOnTheWaitNoticeCancelsASlowSearch)
{
    service().faults().set("GetListFileContent", { .mode = listing::FaultMode::Stall });
    startHome();
    auto search = openSearchPage();
    ASSERT_TRUE(search);
    typeInto(*part(*search, "searchCaseBody_mc/location_mc"), "تهران");
    tapOn(*part(*search, "search_mc"));
    // The stalled answer keeps the search pending, so the wait notice is still up for the back
    // key.
    EXPECT_EQ(noticeText(), "لطفا منتظر بمانید");
    EXPECT_FALSE(m_backend->pressBack());
    settle();
    EXPECT_EQ(noticeText(), "");
    service().faults().release();
    service().faults().clear();
    // Gives the released answer half a second of real time to arrive late; it must neither open
    // the results nor fill data.
    waitFor([] { return false; }, 500);
    settle();
    EXPECT_EQ(shownPageId(), "page_1");
    EXPECT_TRUE(search->searchCaller()->data->empty());
}

TEST_F(SearchJourney, leavingThePageCancelsItsSearchAndItsRetries)
{
    // Leaves two things pending when the page is left: a retry of the dropped deal kind request
    // and a stalled search.
    service().faults().set("GetDataRequestKind", { .mode = listing::FaultMode::Drop, .times = 1 });
    service().faults().set("GetListFileContent", { .mode = listing::FaultMode::Stall });
    startHome();
    navigate("page_1", 1);
    settle();
    ASSERT_TRUE(waitAndSettle([this] { return !noticeText().empty(); }));
    auto search = page<SearchEstateFristPage>();
    ASSERT_TRUE(search);
    SearchEstateFristPage::criteria().locationEstate = "تهران";
    search->load_fun();
    auto caller = search->searchCaller();
    navigate("home", 0);
    settle(60);
    EXPECT_EQ(shownPageId(), "home");
    // The local pointer still holds the page object, so this shows it has left the page manager,
    // not that it was destroyed. The cancelling therefore cannot depend on its destructor.
    EXPECT_FALSE(page<SearchEstateFristPage>());
    auto kindAsks = [] {
        auto asks = 0;
        for (auto const& request : service().requests())
            asks += request.endpoint == "GetDataRequestKind";
        return asks;
    };
    // The service outlives a single test, so the count is compared with this earlier reading
    // instead of a fixed number.
    auto asked = kindAsks();
    service().faults().release();
    service().faults().clear();
    // Goes well past the 20 second retry delay, so a surviving retry would raise the count.
    m_backend->advance(25'000);
    waitFor([] { return false; }, 500);
    settle();
    EXPECT_EQ(kindAsks(), asked);
    EXPECT_TRUE(caller->data->empty());
    EXPECT_EQ(shownPageId(), "home");
}

TEST_F(SearchJourney, anEmptyDealKindAnswerLeavesThePickerInert)
{
    service().faults().set("GetDataRequestKind", { .mode = listing::FaultMode::Empty });
    startHome();
    navigate("page_1", 1);
    settle();
    auto search = page<SearchEstateFristPage>();
    ASSERT_TRUE(search);
    waitAndSettle([] { return !SearchEstateFristPage::criteria().caseTitle.empty(); });
    // An empty deal kind answer changes nothing that could be waited on, so a fixed 300 ms is
    // allowed for it.
    waitFor([] { return false; }, 300);
    settle();
    service().faults().clear();
    EXPECT_EQ(SearchEstateFristPage::criteria().kindId, -1);
    tapOn(*part(*search, "searchCaseBody_mc/kind_mc"));
    auto picker = findIn<PopMenu1>(*m_shell);
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->isShown());
    tapOn(*part(*search, "searchCaseBody_mc/case_mc"));
    EXPECT_TRUE(picker->isShown());
}

TEST_F(SearchJourney, aCodeOpensTheListingAndOneWithALetterIsRefused)
{
    startHome();
    auto search = openSearchPage();
    ASSERT_TRUE(search);
    auto earlier = std::make_shared<GetListFileContentResult>();
    earlier->IdCase = 77;
    // Opening a listing must put a new object in the static slot. Writing into the old one would
    // turn this 77 into 1005.
    StaticVar::contentInformation() = earlier;
    tapOn(*part(*search, "searchCalseById"));
    settle();
    EXPECT_EQ(SearchEstateFristPage::criteria().tabStatus, "searchCalseById");
    EXPECT_TRUE(part(*search, "searchCaseByIdBody_mc")->isVisible());
    EXPECT_FALSE(part(*search, "searchCaseBody_mc")->isVisible());
    typeInto(*part(*search, "searchCaseByIdBody_mc/location_mc"), "12a");
    tapOn(*part(*search, "search_mc"));
    EXPECT_EQ(noticeText(), "لطفا کد ملک را به صورت صحیح وارد نمایید");
    // The refusal notice goes away by itself within 3.5 seconds of virtual time.
    m_backend->advance(3'500);
    settle();
    EXPECT_EQ(noticeText(), "");
    typeInto(*part(*search, "searchCaseByIdBody_mc/location_mc"), "۱۰۰۵");
    // Persian digits are stored as Latin ones, so ۱۰۰۵ becomes 1005.
    EXPECT_EQ(SearchEstateFristPage::criteria().IdCaseSearch, "1005");
    expectScreen("screens-search-code-desktop");
    tapOn(*part(*search, "search_mc"));
    settle(60);
    EXPECT_EQ(shownPageId(), "page_fileInformation");
    EXPECT_EQ(StaticVar::contentInformation()->IdCase, 1005);
    EXPECT_EQ(earlier->IdCase, 77);
}

TEST_F(SearchJourney, anEmptyRegionAsksForOneAndSendsNothing)
{
    startHome();
    auto search = openSearchPage();
    ASSERT_TRUE(search);
    // The criteria are static and not part of the page object, so clearing them here makes the
    // region empty whatever they held.
    SearchEstateFristPage::criteria().locationEstate.clear();
    tapOn(*part(*search, "search_mc"));
    EXPECT_EQ(noticeText(), "لطفا نام استان و شهر را مشخص نمایید");
    // No caller exists, so the check on the region stopped the search before a request was made.
    EXPECT_FALSE(search->searchCaller());
}

}
