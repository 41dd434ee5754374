/*
 * Walks the app's information pages from home and back: the news and article lists, and the about
 * pages with their outside links. The list journey is written once and runs from a table of what
 * differs between the two lists. It scrolls by real flings, so paging is checked through the
 * requests the service logs rather than by calling the list. The about journey taps each link in
 * its tables and compares the device's record of opened addresses.
 */
#include "tests/journeys/JourneyRun.h"

#include "src/client/StaticVar.h"
#include "src/screens/support/OutsideLink.h"
#include "src/screens/ui/Cognizable.h"
#include "src/screens/ui/DataNews.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/LinkItem.h"
#include "src/toolkit/ScrollKivra.h"

#include <map>
#include <span>
#include <tuple>

namespace app::test {

namespace {

    // A list of the service's texts as home opens it, and what its rows open.
    struct InformationList {
        // Goes into the golden and test names, and also tells the news case from the articles in
        // the test body.
        char const* name;
        // Both the clip to tap on home and the id of the page it opens.
        char const* homeButton;
        char const* itemPageId;
        char const* pageEndpoint;
        char const* searchEndpoint;
        // Must find at least one item but fewer than a full page, since the test recognises the
        // hits by that length.
        char const* phrase;
        // The id in the very last row: 1 where the list runs from newest to oldest, 450 where it
        // runs the other way.
        char const* lastId;
        // The list's end as the screens' own tests draw it.
        char const* endGolden;
    };

    InformationList const informationLists[] = {
        { .name = "news",
            .homeButton = "page_5",
            .itemPageId = "page_contentNews",
            .pageEndpoint = "GetDataNews",
            .searchEndpoint = "GetDataNewsSearch",
            .phrase = "افتتاح پروژه مسکونی",
            .lastId = "1",
            .endGolden = "info-news-page3" },
        { .name = "articles",
            .homeButton = "page_6",
            .itemPageId = "page_content",
            .pageEndpoint = "GetDataKnown",
            .searchEndpoint = "GetDataKnownSearch",
            .phrase = "قرارداد اجاره",
            .lastId = "450",
            .endGolden = "info-articles-page3" },
    };

    // The sample service's pages: 450 items, 200 a page (news newest first, articles oldest first).
    constexpr unsigned rowsInAll = 450;
    // 450 rows at 200 a page arrive as 200, 200 and 50, which makes three requests.
    constexpr unsigned rowsAPage = 200;

    class InformationJourney : public JourneyRun {
    protected:
        // Hides the base version and calls it first, so requests made while the app starts fall
        // into the baseline and not into the journey's count.
        void startJourney(std::string const& profile)
        {
            JourneyRun::startJourney(profile);
            m_requestsBefore.clear();
            for (auto const& request : service().requests())
                ++m_requestsBefore[request.endpoint];
        }
        // Requests to the endpoint since the journey started (the service serves the whole program).
        int requestsTo(std::string const& endpoint) const
        {
            int count = 0;
            for (auto const& request : service().requests())
                count += request.endpoint == endpoint;
            // An endpoint not called before the start has no entry and counts as zero. With 5
            // requests in the log and 2 in the baseline, the result is 3.
            auto before = m_requestsBefore.find(endpoint);
            return count - (before == m_requestsBefore.end() ? 0 : before->second);
        }

        // The list on show, whichever of the two pages holds it.
        std::shared_ptr<DynamicLinks> shownList() const
        {
            // Null when neither page is on show, so callers check the result first.
            if (auto news = page<DataNews>())
                return news->list();
            if (auto articles = page<Cognizable>())
                return articles->list();
            return nullptr;
        }
        // The list's window on the screen, in screen pixels.
        rt::Rectangle windowOnScreen(DynamicLinks const& list)
        {
            // Two opposite corners are taken from the list's own coordinates to the stage and then
            // to the screen, so any scaling on the way is included in the size.
            auto area = list.areaRect();
            auto topLeft = hand().stageToScreen(list.localToGlobal({ area.x, area.y }));
            auto bottomRight
                = hand().stageToScreen(list.localToGlobal({ area.x + area.width, area.y + area.height }));
            return rt::Rectangle::fromEdges(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
        }
        // Flings the list up, again and again, until its end stays in view: a page asked for on
        // the way arrives before the next frame, so the flings go on over its rows.
        void flingToTheEnd(DynamicLinks& list)
        {
            // Bounds the loop, so a list that keeps growing or moving fails the test instead of
            // hanging it.
            constexpr int maxFlings = 200;
            for (int fling = 0; fling < maxFlings; ++fling) {
                double const before = list.linksContainer()->y();
                auto const length = list.length();
                auto window = windowOnScreen(list);
                double const x = window.x + window.width / 2;
                // The finger moves up from 85 to 15 percent of the height, staying inside the
                // window: with a top of 100 and a height of 400, from 440 to 160.
                hand().fling({ x, window.y + window.height * 0.85 }, { x, window.y + window.height * 0.15 });
                waitForTheListToRest(list);
                // Both conditions are needed. A list stopped at its end may just have received
                // another page; its position is then unchanged but its length is not, and the
                // flinging goes on.
                if (std::abs(list.linksContainer()->y() - before) < 1 && list.length() == length)
                    return;
            }
            ADD_FAILURE() << "the list never came to its end";
        }
        // Frames pass until the list stands still (a page asked for lands within a frame).
        void waitForTheListToRest(DynamicLinks& list)
        {
            // Comparing with NAN is false, so the first look can never pass for rest; it takes two
            // looks less than 0.01 apart.
            double last = NAN;
            EXPECT_TRUE(hand().waitUntil([&list, &last] {
                double const now = list.linksContainer()->y();
                bool const resting = std::abs(now - last) < 0.01;
                last = now;
                return resting;
            }));
        }
        // The first row wholly inside the list's window.
        std::shared_ptr<LinkItem> rowInView(DynamicLinks const& list)
        {
            auto window = windowOnScreen(list);
            for (auto const& row : list.liveRows()) {
                // The bounds are in stage coordinates and the window in screen pixels, so the
                // corners are converted before they are compared.
                auto bounds = row->bounds(&stage());
                auto topLeft = hand().stageToScreen({ bounds.x, bounds.y });
                auto bottomRight
                    = hand().stageToScreen({ bounds.x + bounds.width, bounds.y + bounds.height });
                // Rows cut by the window's edge are passed over, so that the later tap has a whole
                // row to land on. Null means no row fits.
                if (topLeft.y >= window.y && bottomRight.y <= window.y + window.height)
                    return row;
            }
            return nullptr;
        }
        // Reads the ids from the list's data, not from its live rows, so the result does not
        // depend on the scroll position.
        std::vector<std::string> shownIds(DynamicLinks const& list) const
        {
            std::vector<std::string> ids;
            for (auto const& link : list.pageData().links1)
                ids.push_back(link.id);
            return ids;
        }

        // Downloads, file reads and decoding take real time: the pictures on show arrive.
        void waitForPictures()
        {
            EXPECT_TRUE(waitFor([this] {
                for (auto const& picture : Obj::findAllClass<LightImage>(m_shell.get())) {
                    // A picture that is off the stage is not waited for, even if it is still
                    // loading.
                    if (picture->stage() && picture->isLoading())
                        return false;
                }
                return true;
            }));
            hand().wait(30);
        }
        bool showsAPicture() const
        {
            // Looks only below the page manager, so a picture elsewhere in the shell cannot pass
            // for the page's own.
            for (auto const& picture : Obj::findAllClass<LightImage>(m_shell->pageManagerObject().get())) {
                if (picture->stage() && picture->shownBitmapData())
                    return true;
            }
            return false;
        }

        // Requests per endpoint already in the service's log when the journey began; requestsTo()
        // subtracts them.
        std::map<std::string, int> m_requestsBefore;
    };

    class InformationListJourney
        : public InformationJourney,
          public ::testing::WithParamInterface<std::tuple<InformationList, std::string>> {
    protected:
        InformationList const& kind() const { return std::get<0>(GetParam()); }
        std::string const& size() const { return std::get<1>(GetParam()); }
        // For the news item on the desktop profile this gives journey-news-item-desktop.
        std::string golden(std::string const& step) const
        {
            return "journey-" + std::string(kind().name) + "-" + step + "-" + size();
        }
    };

    // Separate from the list fixture because its only parameter is the profile.
    class AboutJourney : public InformationJourney, public ::testing::WithParamInterface<std::string> { };

}

TEST_P(InformationListJourney, theListPagesToItsEndASearchFindsAndAnItemOpensThenBackHome)
{
    startJourney(size());
    tap(kind().homeButton);
    ASSERT_TRUE(reachPage(kind().homeButton));
    auto list = shownList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(hand().waitUntil([&list] { return list->length() > 0; }));
    // Opening the page must fetch one page only; the later ones are fetched as the end comes into
    // view.
    EXPECT_EQ(list->length(), rowsAPage);
    EXPECT_EQ(requestsTo(kind().pageEndpoint), 1);

    // Flung to the end: the end in view asks for page 2, then page 3, which has fewer rows
    // and is the last; the end then asks for nothing more.
    flingToTheEnd(*list);
    EXPECT_EQ(list->length(), rowsInAll);
    EXPECT_EQ(requestsTo(kind().pageEndpoint), 3);
    ASSERT_FALSE(list->liveRows().empty());
    EXPECT_EQ(list->liveRows().back()->linkData().id, kind().lastId)
        << "the list ends with the service's last item";
    // A second run at the end shows that the list knows it is complete: the count stays at 3.
    flingToTheEnd(*list);
    EXPECT_EQ(requestsTo(kind().pageEndpoint), 3);
    waitForPictures();
    auto frame = m_backend->screenFrame();
    ASSERT_TRUE(frame);
    // Compared with the golden the screens' tests use for the same list end, hence the small
    // colour tolerance.
    EXPECT_TRUE(matchesGolden(*frame.value(), std::string(kind().endGolden) + "-" + size(),
        { .channel = 4,
            .reason
            = "a fling comes to rest a fraction of a unit off the end the screens' test scrolls to" }));

    typeInto("searchText_mc", kind().phrase);
    tap("search_btn");
    // The old list still has 450 rows and a cleared one has none, so a length from 1 to 199 after
    // the search request can only be the hits.
    ASSERT_TRUE(hand().waitUntil([this, &list] {
        return requestsTo(kind().searchEndpoint) == 1 && list->length() > 0 && list->length() < rowsAPage;
    }));
    hand().wait(30);
    // Remembered so that reaching the end of the hits can be shown to add no rows of the full
    // list.
    auto const hits = shownIds(*list);
    flingToTheEnd(*list);
    EXPECT_EQ(shownIds(*list), hits) << "the end of the hits asks for no list page";
    EXPECT_EQ(requestsTo(kind().pageEndpoint), 3);

    auto row = rowInView(*list);
    ASSERT_TRUE(row);
    // Copied before the tap, since the check comes after the page has changed.
    auto const chosen = row->linkData();
    tap(*row);
    ASSERT_TRUE(reachPage(kind().itemPageId));
    // Each kind of text keeps its opened item in a place of its own.
    auto const& opened
        = std::string(kind().name) == "news" ? StaticVar::newsPageData() : StaticVar::knowPageData();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->id, chosen.id);
    waitForPictures();
    if (std::string(kind().name) == "news") {
        EXPECT_TRUE(showsAPicture()) << "the news item shows its picture";
    }
    expectScreen(golden("item"));

    backTo(kind().homeButton);
    // Asked for again, because the page shown after going back may hold another list object.
    auto again = shownList();
    ASSERT_TRUE(again);
    EXPECT_TRUE(hand().waitUntil([&again] { return again->length() > 0; }))
        << "back on the list, its rows show";
    backTo("home");
    expectScreen("shell-home-" + size());
}

// Two lists times two profiles make four runs, with names such as news_desktop; gtest needs each
// name to be unique.
INSTANTIATE_TEST_SUITE_P(ListsAndSizes, InformationListJourney,
    ::testing::Combine(::testing::ValuesIn(informationLists), ::testing::Values("desktop", "android")),
    [](auto const& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
    });

namespace {

    // A link's clip on the page and the exact address its tap must open.
    struct OutsidePage {
        char const* clip;
        char const* address;
    };

    // The addresses Data/config.xml gives the link clips.
    OutsidePage const socialPages[] = {
        { "Aparat_mc", "https://www.aparat.com/zorvane24" },
        { "Facebook_mc", "https://www.facebook.com/zorvane24" },
        { "GooglePlus_mc", "https://plus.google.com/s/zorvane24/people" },
        { "Instagram_mc", "https://www.instagram.com/zorvane24/" },
        { "Linkedin_mc", "https://www.linkedin.com/company/zorvane24" },
        { "Zorvane24Url_mc", "https://www.zorvane24.com/" },
        { "RSS_mc", "https://www.zorvane24.com/RSS.aspx" },
        { "Telegram_mc", "https://t.me/zorvane24" },
        { "Twitter_mc", "https://twitter.com/" },
    };
    OutsidePage const contactPages[] = {
        { "Zorvane24Url_mc", "https://www.zorvane24.com/" },
        { "Telegram_mc", "https://t.me/zorvane24" },
    };

}

TEST_P(AboutJourney, eachLinkOfTheAboutPagesOpensItsAddressOutsideTheAppThenBackHome)
{
    startJourney(GetParam());
    // A reference to the device's growing record. It is compared whole after each tap, so a
    // missing, doubled or misordered opening shows at once.
    auto const& opened = m_backend->device().recordedUrls().opened();
    std::vector<std::string> expected;
    auto tapEach = [&](std::span<OutsidePage const> links, std::string const& pageId) {
        // Catches a link on the page that the table lacks, which the taps alone would not notice.
        EXPECT_EQ(Obj::findAllClass<OutsideLink>(m_shell->pageManagerObject().get()).size(), links.size())
            << pageId << " shows other links";
        for (auto const& [clip, address] : links) {
            SCOPED_TRACE(pageId + " " + clip);
            tap(clip);
            // Never cleared between pages: nine links on each of the first two pages and two on
            // the last make 20 addresses in the end.
            expected.emplace_back(address);
            EXPECT_EQ(opened, expected);
            EXPECT_EQ(shownPageId(), pageId) << "a link leaves the page as it is";
        }
    };

    tap("about");
    ASSERT_TRUE(reachPage("about"));
    tapEach(socialPages, "about");
    expectScreen("info-about-" + GetParam());

    tap("socialNetworksForm");
    ASSERT_TRUE(reachPage("socialNetworksForm"));
    tapEach(socialPages, "socialNetworksForm");
    expectScreen("journey-social-" + GetParam());
    // The contact page is opened from the about page, so the journey returns there first.
    backTo("about");

    tap("contactUs");
    ASSERT_TRUE(reachPage("contactUs"));
    tapEach(contactPages, "contactUs");
    backTo("about");
    backTo("home");
    expectScreen("shell-home-" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, AboutJourney, ::testing::Values("desktop", "android"));

}
