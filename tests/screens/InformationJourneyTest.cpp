/*
 * Walks the app through the news list, the article list and the about page, and checks the rows
 * shown, the requests the service received and the outside addresses opened. A test starts the
 * home page, opens a page by its id and waits for the service's answer before it touches rows,
 * since the lists are filled only then. Request counts are taken against the snapshot made in
 * SetUp, so requests of earlier tests do not disturb them. The parameterised tests run once for
 * each device profile, and the profile's name ends the name of the expected screen.
 */
#include "tests/screens/InformationRun.h"

#include "src/client/StaticVar.h"
#include "src/client/webservice/restServices/GetDataKnownContent.h"
#include "src/client/webservice/restServices/GetDataNewsContent.h"
#include "src/screens/links/Aparat.h"
#include "src/screens/support/OutsideLink.h"
#include "src/screens/ui/About.h"
#include "src/screens/ui/Cognizable.h"
#include "src/screens/ui/DataNews.h"
#include "src/screens/ui/GetDataNewsContentUi.h"
#include "src/screens/ui/cognizableContent.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/shell/contents/ParagPage.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

#include <cmath>
#include <map>

namespace app::test {

namespace {

    class InformationJourney : public InformationRun, public ::testing::WithParamInterface<std::string> { };

}

TEST_P(InformationJourney, theNewsListPagesToItsThirdPageAndAsksNoFurther)
{
    startHome(GetParam());
    auto news = open<DataNews>("page_5");
    ASSERT_TRUE(news);
    waitForFirstPage(*news);
    // A reference, so that the lengths read below follow the live list as pages are appended.
    auto& list = *news->list();
    EXPECT_EQ(list.length(), 200u);
    EXPECT_EQ(news->lastPage(), 1u);
    for (unsigned page = 2; page <= 3; ++page) {
        SCOPED_TRACE(page);
        scrollToTheEnd(list);
        // Scrolling also stops when the end of the content is reached, so this tells a request
        // under way from a list that merely ran out.
        ASSERT_TRUE(list.isWaitingForMore());
        EXPECT_EQ(news->lastPage(), page);
        // Page 2 has arrived once the list is longer than 200 rows, page 3 once it is longer than
        // 400. The last page may be short: 450 rows satisfy the second bound.
        ASSERT_TRUE(waitAndSettle([&list, page] { return list.length() > (page - 1) * 200; }));
    }
    // The third page held 50 rows: the end of the list asks for nothing more.
    EXPECT_EQ(list.length(), 450u);
    // Page 3 brought 50 rows instead of 200, which marks it as the last. The ticks after this
    // scroll give a wrong fourth request time to show up in the count.
    scrollToTheEnd(list);
    settle(60);
    EXPECT_EQ(news->lastPage(), 3u);
    EXPECT_EQ(requestsTo("GetDataNews"), 3);
    EXPECT_EQ(list.pageData().links1.back().id, "1") << "the oldest item ends the list";
    waitForPictures(list);
    expectScreen("info-news-page3-" + GetParam());
}

TEST_P(InformationJourney, aNewsSearchWithAPersianPhraseShowsOnlyItsHits)
{
    startHome(GetParam());
    auto news = open<DataNews>("page_5");
    ASSERT_TRUE(news);
    waitForFirstPage(*news);
    search(*news, "افتتاح پروژه مسکونی");
    EXPECT_FALSE(news->contentSearch().empty());
    ASSERT_TRUE(news->searchServic());
    // The answer's raw text stays empty until the search has been answered, so the hits may be
    // read only after this wait.
    ASSERT_TRUE(waitAndSettle([&news] { return !news->searchServic()->pureData().empty(); }));
    auto const hits = news->searchServic()->pageData().links1.size();
    EXPECT_GT(hits, 0u);
    // Fewer hits than the 200 rows of a full page show that the list was narrowed and did not just
    // load page 1 again.
    EXPECT_LT(hits, 200u);
    EXPECT_EQ(news->list()->length(), hits);
    scrollToTheEnd(*news->list());
    settle(60);
    EXPECT_EQ(news->list()->length(), hits) << "search results get no list rows";
    // The one request is that of the first page; reaching the end of the hits must not add a
    // second.
    EXPECT_EQ(requestsTo("GetDataNews"), 1);
    scrollToTheEnd(*news->list());
    // Back to the top, because the expected screen shows the first hits and their pictures have to
    // be loaded for it.
    news->list()->setAbsolutePose(news->list()->areaRect().x, 0);
    settle(10);
    waitForPictures(*news->list());
    expectScreen("info-news-search-" + GetParam());
}

TEST_P(InformationJourney, aNewsItemShowsItsDatePictureAndBodyAndDeletesItsPictureFilesOnLeaving)
{
    startHome(GetParam());
    auto news = open<DataNews>("page_5");
    ASSERT_TRUE(news);
    waitForFirstPage(*news);
    // The newest item (450) carries a picture and one inline in its body.
    auto rows = news->list()->liveRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()->linkData().id, "450");
    tapOn(*rows.front());
    settle(60);
    ASSERT_EQ(shownPageId(), "page_contentNews");
    EXPECT_EQ(StaticVar::newsPageData()->id, "450");
    auto item = page<GetDataNewsContentUi>();
    ASSERT_TRUE(item);
    ASSERT_TRUE(waitAndSettle([&item] { return !item->newsContent()->data->empty(); }));
    auto const pages = item->paragPage()->currentPageData();
    ASSERT_EQ(pages.images.size(), 2u) << "the item's picture and the one of its body";
    EXPECT_EQ(pages.images[0].targURL, (*item->newsContent()->data)[0]->ImageNews);
    // Two pictures but one file: the first picture is shown from the address in the item's data,
    // while the one inside the body is written to disk and shown from there.
    ASSERT_EQ(item->pictureFiles().size(), 1u);
    // A copy of the path, as it is still needed after the page has been left.
    auto const file = item->pictureFiles().front();
    EXPECT_EQ(pages.images[1].targURL, file.string());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(file.filename().string().starts_with(GetDataNewsContentUi::picturePrefix));
    waitForPictures(*item);
    expectScreen("info-news-item-" + GetParam());

    // The item pointer still holds the page object here, so the file has to vanish because the
    // page is left, not because the object is destroyed.
    navigate("page_5", 1);
    settle(60);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_P(InformationJourney, theArticleListPagesToItsThirdPageAndAsksNoFurther)
{
    startHome(GetParam());
    auto articles = open<Cognizable>("page_6");
    ASSERT_TRUE(articles);
    waitForFirstPage(*articles);
    auto& list = *articles->list();
    EXPECT_EQ(list.length(), 200u);
    for (unsigned page = 2; page <= 3; ++page) {
        SCOPED_TRACE(page);
        scrollToTheEnd(list);
        ASSERT_TRUE(list.isWaitingForMore());
        // The same bounds as for the news: more than 200 rows after page 2, more than 400 after
        // page 3.
        ASSERT_TRUE(waitAndSettle([&list, page] { return list.length() > (page - 1) * 200; }));
    }
    EXPECT_EQ(list.length(), 450u);
    scrollToTheEnd(list);
    settle(60);
    EXPECT_EQ(articles->lastPage(), 3u);
    EXPECT_EQ(requestsTo("GetDataKnown"), 3);
    expectScreen("info-articles-page3-" + GetParam());
}

TEST_P(InformationJourney, anArticleSearchWithAPersianPhraseAndTheArticleItOpens)
{
    startHome(GetParam());
    auto articles = open<Cognizable>("page_6");
    ASSERT_TRUE(articles);
    waitForFirstPage(*articles);
    search(*articles, "قرارداد اجاره");
    // The search object is tested first because it may not exist until the search has begun.
    ASSERT_TRUE(waitAndSettle(
        [&articles] { return articles->searchServic() && !articles->searchServic()->pureData().empty(); }));
    auto const hits = articles->searchServic()->pageData().links1.size();
    EXPECT_GT(hits, 0u);
    EXPECT_EQ(articles->list()->length(), hits);
    expectScreen("info-articles-search-" + GetParam());

    auto rows = articles->list()->liveRows();
    ASSERT_FALSE(rows.empty());
    // Copied before the tap, since the tap leaves the list and the row's data is compared with the
    // article page afterwards.
    auto const chosen = rows.front()->linkData();
    tapOn(*rows.front());
    settle(60);
    ASSERT_EQ(shownPageId(), "page_content");
    EXPECT_EQ(StaticVar::knowPageData()->id, chosen.id);
    EXPECT_EQ(StaticVar::knowPageData()->title, chosen.name);
    auto article = page<cognizableContent>();
    ASSERT_TRUE(article);
    ASSERT_TRUE(waitAndSettle([&article] { return !article->KnownContent()->data->empty(); }));
    settle(30);
    expectScreen("info-article-" + GetParam());
}

TEST_P(InformationJourney, theAboutPageOpensEachOutsidePageThroughTheUrlOpener)
{
    startHome(GetParam());
    auto about = open<About>("about");
    ASSERT_TRUE(about);
    ASSERT_TRUE(about->scroller());
    // The window, the background and the buttons follow the screen's extra height.
    double const extra = StageManager::stageDelta().height;
    EXPECT_EQ(about->scroller()->maskRect().height, About::maskHeight + extra);
    EXPECT_EQ(Obj::get("back_mc", about.get())->height(), 912 + extra);
    EXPECT_EQ(Obj::get("otherKey_mc", about.get())->y(), 592 + extra);
    auto links = Obj::findAllClass<OutsideLink>(about.get());
    ASSERT_EQ(links.size(), 9u);
    // Bound by reference, so each tap below shows up in it without asking the device again.
    auto const& opened = m_backend->device().recordedUrls().opened();
    std::vector<std::string> expected;
    for (auto const& link : links) {
        SCOPED_TRACE(link->setting());
        auto target = link->target();
        ASSERT_TRUE(target);
        EXPECT_TRUE(target->starts_with("https://"));
        tapOn(*link);
        expected.push_back(*target);
        // The whole record is compared after each tap: after the third, exactly three addresses in
        // the order of the taps. A link that opens nothing, opens twice or opens another's address
        // fails at once.
        ASSERT_EQ(opened, expected);
        EXPECT_EQ(shownPageId(), "about") << "a link leaves the page as it is";
    }
    expectScreen("info-about-" + GetParam());
}

// The values are device profile names, handed to startHome and reused in the screen names, so a
// new value needs expected screens of its own.
INSTANTIATE_TEST_SUITE_P(Sizes, InformationJourney, ::testing::Values("desktop", "android"));

}

namespace app::test {

// Uses the plain fixture and so runs once, with startHome's default profile, as it compares no
// screens.
TEST_F(InformationRun, theAboutPageButtonsOpenTheSocialNetworksAndContactPagesWithTheirLinks)
{
    startHome();
    ASSERT_TRUE(open<About>("about"));
    struct Case {
        char const* button;
        std::size_t links;
    };
    for (auto const& [button, links] : { Case { "socialNetworksForm", 9 }, Case { "contactUs", 2 } }) {
        SCOPED_TRACE(button);
        // Looked up again in each round, because the previous round left the about page and came
        // back to it.
        auto shownAbout = page<About>();
        ASSERT_TRUE(shownAbout);
        tapOn(*Obj::get(button, Obj::get<rt::DisplayObjectContainer>("otherKey_mc", shownAbout.get()).get()));
        settle(60);
        ASSERT_EQ(shownPageId(), button);
        auto shown = Obj::findAllClass<OutsideLink>(m_shell->pageManagerObject().get());
        EXPECT_EQ(shown.size(), links);
        // The record keeps growing over both rounds, so the tap is judged by the difference and
        // not by a fixed size.
        auto const before = m_backend->device().recordedUrls().opened().size();
        tapOn(*shown.front());
        EXPECT_EQ(m_backend->device().recordedUrls().opened().size(), before + 1);
        // The next round taps its button on the about page, so that page must be shown again
        // first.
        navigate("about", 1);
        settle(60);
    }
}

}
