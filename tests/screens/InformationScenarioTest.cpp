/*
 * Checks how the news and article lists behave when paging and searching get in each other's way:
 * empty pages, stalled or dropped answers, and searches that overtake older requests. Each test
 * opens a list with its first page loaded, sets a fault on one endpoint, triggers the request by
 * scrolling or searching, and then lets virtual time pass to prove that nothing further happens.
 * The fixture hides which of the two pages is open, so one test body serves both. Faults must be
 * set after the first page has arrived, or they would hit that page instead.
 */
#include "tests/screens/InformationRun.h"

#include "src/screens/ui/Cognizable.h"
#include "src/screens/ui/DataNews.h"
#include "src/screens/ui/Hints.h"

namespace app::test {

namespace {

    // What differs between the two lists. Pages and searches go to separate endpoints, so they can
    // be counted and disturbed independently.
    struct ListKind {
        char const* pageId;
        char const* pageEndpoint;
        char const* searchEndpoint;
        char const* phrase;
        char const* newerPhrase;
    };

    // Both phrases of a row need hits in the sample data, because the tests wait for a non-empty
    // result. Their hits must also differ, or a stale answer could not be told from the newer one.
    ListKind const listKinds[] = {
        { "page_5", "GetDataNews", "GetDataNewsSearch", "افتتاح پروژه", "سقف وام" },
        { "page_6", "GetDataKnown", "GetDataKnownSearch", "قرارداد اجاره", "بیمه ساختمان" },
    };

    // Paging and searching on the news list and on the article list, on the virtual clock: the
    // service answers in real time while virtual time stands still.
    class InformationScenario : public InformationRun, public ::testing::WithParamInterface<ListKind> {
    protected:
        void SetUp() override
        {
            // The base takes the snapshot of request counts, so it has to run before the app
            // starts and sends requests of its own.
            InformationRun::SetUp();
            startHome();
        }
        // The list page of the kind, with its first page arrived.
        void openList()
        {
            navigate(GetParam().pageId, 1);
            settle(60);
            ASSERT_TRUE(list());
            // Answered before virtual time moves, so that no time-out of the exchange runs out.
            ASSERT_TRUE(waitAndSettle([this] { return !pageAnswer().empty(); }));
            EXPECT_EQ(requestsTo(GetParam().pageEndpoint), 1);
        }
        // The open page owns the list, so the pointer is fetched afresh for each use and not kept
        // across a change of page. It is null when neither list page is shown.
        DynamicLinks* list() const
        {
            if (auto news = page<DataNews>())
                return news->list().get();
            if (auto articles = page<Cognizable>())
                return articles->list().get();
            return nullptr;
        }
        rt::DisplayObjectContainer* listPage() const
        {
            if (auto news = page<DataNews>())
                return news.get();
            return page<Cognizable>().get();
        }
        // Empty as long as there is no loader or no answer yet, which is what openList waits on.
        std::string pageAnswer() const
        {
            if (auto news = page<DataNews>(); news && news->newsLoader())
                return news->newsLoader()->pureData();
            if (auto articles = page<Cognizable>(); articles && articles->newsLoader())
                return articles->newsLoader()->pureData();
            return {};
        }
        // Requires one of the two list pages to be open, unlike list(), which answers null
        // otherwise.
        std::uint32_t lastPage() const
        {
            if (auto news = page<DataNews>())
                return news->lastPage();
            return page<Cognizable>()->lastPage();
        }
        // The hits of the last search, once it answered.
        std::vector<std::string> searchHits() const
        {
            std::vector<std::string> hits;
            if (auto news = page<DataNews>(); news && news->searchServic())
                for (auto const& link : news->searchServic()->pageData().links1)
                    hits.push_back(link.id);
            if (auto articles = page<Cognizable>(); articles && articles->searchServic())
                for (auto const& link : articles->searchServic()->pageData().links1)
                    hits.push_back(link.id);
            return hits;
        }
        void searchFor(std::string const& phrase)
        {
            // Counted before the tap, so that exactly one new request is awaited. A stalled search
            // counts too: this returns once the service has the request, not when it has answered.
            int const before = requestsTo(GetParam().searchEndpoint);
            search(*listPage(), phrase);
            EXPECT_TRUE(
                waitFor([this, before] { return requestsTo(GetParam().searchEndpoint) == before + 1; }));
        }
        // Virtual time passes; any late answer of the service may arrive meanwhile.
        void pass(double virtualMs)
        {
            // 60 ticks make one virtual second, and the extra tick covers the fraction cut off by
            // the cast: 20,000 ms gives 1,201 ticks.
            m_backend->runTicks(static_cast<std::uint64_t>(virtualMs * 60 / 1000) + 1);
            // The condition never holds, so the full limit is waited out and a late answer gets
            // its chance to arrive.
            waitFor([] { return false; }, 300);
            settle(10);
        }
    };

}

TEST_P(InformationScenario, aPageWithoutRowsEndsThePaging)
{
    openList();
    ASSERT_EQ(list()->length(), 200u);
    // No number of times is given, unlike in the tests below, which limit their fault to one
    // request.
    service().faults().set(GetParam().pageEndpoint, { .mode = listing::FaultMode::Empty });
    scrollToTheEnd(*list());
    // The page number moves on to 2 even though the answer is an empty array, itself wrapped in a
    // quoted string.
    ASSERT_TRUE(waitAndSettle([this] { return lastPage() == 2 && pageAnswer() == "\"[]\""; }));
    // The end of the list stays in view: nothing more is asked for.
    for (int look = 0; look < 3; ++look) {
        scrollToTheEnd(*list());
        pass(20'000);
    }
    EXPECT_EQ(requestsTo(GetParam().pageEndpoint), 2);
    EXPECT_EQ(lastPage(), 2u);
    EXPECT_EQ(list()->length(), 200u);
}

TEST_P(InformationScenario, aSearchCancelsThePageRequestOnItsWay)
{
    openList();
    ASSERT_EQ(list()->length(), 200u);
    service().faults().set(GetParam().pageEndpoint, { .mode = listing::FaultMode::Stall, .times = 1 });
    scrollToTheEnd(*list());
    // The stalled request must have reached the service before the search starts, otherwise there
    // would be nothing on its way to cancel.
    ASSERT_TRUE(waitFor([this] { return requestsTo(GetParam().pageEndpoint) == 2; }));
    searchFor(GetParam().phrase);
    ASSERT_TRUE(waitAndSettle([this] { return !searchHits().empty(); }));
    auto const hits = searchHits();
    EXPECT_EQ(shownIds(*list()), hits);
    // The stalled page answers now; nobody hears it.
    service().faults().release();
    pass(1000);
    EXPECT_EQ(shownIds(*list()), hits) << "no list rows were appended to the hits";
    scrollToTheEnd(*list());
    // A full virtual minute, enough for a time-out or a retry of the cancelled page to show as a
    // third request.
    pass(60'000);
    EXPECT_EQ(requestsTo(GetParam().pageEndpoint), 2);
    EXPECT_EQ(shownIds(*list()), hits);
}

TEST_P(InformationScenario, aSearchCancelsTheRetryOfAFailedPage)
{
    openList();
    // Only one request is dropped, so a retry that did go out would succeed and add rows to the
    // hits.
    service().faults().set(GetParam().pageEndpoint, { .mode = listing::FaultMode::Drop, .times = 1 });
    scrollToTheEnd(*list());
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == "دسترسی به اینترنت امکان پذیر نمی باشد"; }));
    EXPECT_EQ(requestsTo(GetParam().pageEndpoint), 2);
    // The notice closes by itself; the retry is still pending.
    pass(ui::Hints::noticeTimeMs + 500);
    ASSERT_EQ(noticeText(), "");
    searchFor(GetParam().phrase);
    ASSERT_TRUE(waitAndSettle([this] { return !searchHits().empty(); }));
    auto const hits = searchHits();
    // The retry would have gone out 20 s after the failure.
    pass(30'000);
    EXPECT_EQ(requestsTo(GetParam().pageEndpoint), 2);
    EXPECT_EQ(shownIds(*list()), hits);
}

TEST_P(InformationScenario, aNewerSearchCancelsAnOlderOne)
{
    openList();
    // Stalls the older search only; the newer one is the second request to the endpoint and is
    // answered normally.
    service().faults().set(GetParam().searchEndpoint, { .mode = listing::FaultMode::Stall, .times = 1 });
    searchFor(GetParam().phrase);
    ASSERT_TRUE(waitFor([this] { return requestsTo(GetParam().searchEndpoint) == 1; }));
    searchFor(GetParam().newerPhrase);
    ASSERT_TRUE(waitAndSettle([this] { return !searchHits().empty(); }));
    // Kept as a copy to compare with after the release, when the older answer is free to arrive.
    auto const newer = searchHits();
    EXPECT_EQ(shownIds(*list()), newer);
    service().faults().release();
    pass(1000);
    EXPECT_EQ(shownIds(*list()), newer) << "the older search's hits never replace the newer";
}

TEST_P(InformationScenario, closingASearchStartsAgainAtPageOneAndAnEmptyPhraseSearchesNothing)
{
    openList();
    searchFor(GetParam().phrase);
    ASSERT_TRUE(waitAndSettle([this] { return !searchHits().empty(); }));
    tapOn(*Obj::get("closeSearch_mc", listPage()));
    // 200 rows are a full first page, so the hits have been replaced and not added to.
    ASSERT_TRUE(waitAndSettle([this] { return list()->length() == 200; }));
    EXPECT_EQ(lastPage(), 1u);
    int const searches = requestsTo(GetParam().searchEndpoint);
    // Nothing is typed before this tap, so it relies on the closed search having left the field
    // empty.
    tapOn(*Obj::get("search_btn", listPage()));
    EXPECT_EQ(noticeText(), "لطفا عبارتی باز جستجو وارد نمایید");
    EXPECT_EQ(requestsTo(GetParam().searchEndpoint), searches);
}

// The endpoint serves as the test's name suffix because it is unique per row and holds only
// letters.
INSTANTIATE_TEST_SUITE_P(Lists, InformationScenario, ::testing::ValuesIn(listKinds),
    [](::testing::TestParamInfo<ListKind> const& info) { return std::string(info.param.pageEndpoint); });

}
