/*
 * Exercises a DynamicLinks list with simulated ticks and pointer input: the rows setUp makes at
 * once, the rows and pictures that later ticks add, the requests for more links, and what is let
 * go as rows scroll away. The order of calls matters. Listeners for added rows go on before setUp,
 * because rows are made inside it, and checks placed before the first frames call see what setUp
 * did alone. Rows and bitmaps are tracked through weak pointers so that the test itself keeps none
 * of them alive.
 */
#include "tests/shell/contents/ListFixture.h"

#include "src/shell/appManager/AppEvent.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/contents/DynamicLinksEvent.h"
#include "src/shell/contents/LinkItemButtons.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/core/Trace.h"
#include "platform/io/HttpClient.h"

#include "tests/support/EventRecorder.h"
#include "tests/support/TestServer.h"

#include <algorithm>
#include <set>

namespace app::test {
namespace {

    // The page changes a list's rows send, stopped at the list as the screens do.
    struct Navigation {
        explicit Navigation(DynamicLinks& list)
            : listening(list.addEventListener(std::string(AppEvent::PAGE_CHANGES), [this](rt::Event& event) {
                event.stopPropagation();
                ids.push_back(static_cast<AppEventContent&>(event).linkData.id);
            }))
        {
        }
        std::vector<std::string> ids;
        rt::Subscription listening;
    };

    // Whether every live row lies within the windows the list keeps: half an area past either end.
    bool rowsAreNearTheView(DynamicLinks const& list)
    {
        // The container's y falls as the list scrolls down, so adding it to a row's own y gives
        // the row's place on the list.
        double const containerY = list.linksContainer()->y();
        double const area = list.areaRect().height;
        return std::ranges::all_of(list.liveRows(), [&](auto const& row) {
            double const top = row->y() + containerY - list.areaRect().y;
            // With an area 912 high, a row passes when its bottom is at -456 or lower down and its
            // top at 1368 or higher up, so a row partly inside the limit still counts.
            return top + row->rowHeight() >= -area * 0.5 && top <= area * 1.5;
        });
    }

    // Counts objects, not entries: the set folds repeats together, and an entry whose object is
    // gone, or that was null from the start, fails to lock and is skipped.
    template <typename T> std::size_t distinctAlive(std::vector<std::weak_ptr<T>> const& seen)
    {
        std::set<T*> alive;
        for (auto const& weak : seen) {
            if (auto strong = weak.lock())
                alive.insert(strong.get());
        }
        return alive.size();
    }

    class DynamicLinksTest : public ListFixture { };

}

TEST_F(DynamicLinksTest, makesTheRowsTheAreaNeedsOnePerLineCentredAndTwentyApart)
{
    auto list = placeList();
    rt::test::EventRecorder added;
    added.listen(*list, DynamicLinksEvent::NEW_LINK_ITEM_ADDED);
    list->setUp(pageOf(50));
    auto rows = list->liveRows();
    ASSERT_FALSE(rows.empty());
    double const step = rows[0]->rowHeight() + DynamicLinks::deltaY;
    // The first row starts 20 px down, which leaves 892 px to fill. At a step of 220, for example,
    // 892 / 220 is about 4.05, so five rows are needed, the last one partly cut off.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(std::ceil((912 - 20) / step)));
    EXPECT_EQ(added.lines().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_DOUBLE_EQ(rows[i]->x(), (768 - rows[i]->rowWidth()) / 2) << i;
        EXPECT_DOUBLE_EQ(rows[i]->y(), 20 + static_cast<double>(i) * step) << i;
        EXPECT_EQ(rows[i]->getIndex(), i);
    }
    EXPECT_EQ(list->length(), 50u);
    // The container is sized for all fifty links while only the first few rows exist, so the list
    // can scroll beyond the rows made so far.
    EXPECT_GT(list->linksContainer()->height(), 50 * step)
        << "the estimate reaches the end before the rows do";
    EXPECT_FALSE(list->childByName(DynamicLinks::noListName)) << "the drawing left";
}

TEST_F(DynamicLinksTest, anEmptyPageShowsOnlyTheNoListClip)
{
    auto list = placeList();
    int asked = 0;
    // Set before setUp, so that a request made while the empty page is laid out would be counted
    // too.
    list->canGetMore([&] { ++asked; }, nullptr);
    list->setUp(pageOf(0));
    frames(3);
    ASSERT_EQ(list->numChildren(), 1);
    EXPECT_EQ(list->childAt(0)->name(), DynamicLinks::noListName);
    EXPECT_EQ(list->createdCount(), 0u);
    EXPECT_EQ(asked, 0);
}

TEST_F(DynamicLinksTest, aShortPageAsksForMoreOnceAndAddLinkNeverAsksItself)
{
    auto list = placeList();
    auto preloader = std::make_shared<rt::Sprite>();
    int asked = 0;
    // setUp comes first here, so the two short rows reach the end before the test's callback is in
    // place, and the count starts at zero.
    list->setUp(pageOf(2));
    list->canGetMore([&] { ++asked; }, preloader);
    EXPECT_EQ(asked, 0) << "at setUp the callback in force did nothing";
    frames(1);
    EXPECT_EQ(asked, 1) << "the end is reached again on the first tick";
    EXPECT_TRUE(preloader->isVisible());
    EXPECT_EQ(preloader->parent(), list->linksContainer().get());
    EXPECT_EQ(preloader->x(), 768 / 2);
    // Further ticks at the same end must not repeat the request, or the owner would load the same
    // page several times.
    frames(5);
    EXPECT_EQ(asked, 1) << "waiting until addLink";

    // addLink ends the wait, but the end is tested again only on the next tick.
    list->addLink(pageOf(1).links1);
    EXPECT_EQ(asked, 1) << "addLink only appends";
    EXPECT_TRUE(preloader->isVisible());
    frames(1);
    EXPECT_EQ(list->createdCount(), 3u);
    EXPECT_EQ(asked, 2) << "the new row did not fill the area either";

    // An empty answer ends the wait just as a full one does, so an owner with nothing left has to
    // call noMoreLinks to stop the requests.
    list->addLink({});
    frames(1);
    EXPECT_EQ(asked, 3) << "an empty page: the owner decides to stop";
    list->noMoreLinks();
    EXPECT_FALSE(preloader->isVisible());
    list->addLink({});
    frames(3);
    EXPECT_EQ(asked, 3);
}

TEST_F(DynamicLinksTest, aFlingTowardTheEstimatedEndLoadsMoreAndLandsInRange)
{
    auto list = placeList();
    int asked = 0;
    rt::Subscription answer;
    list->setUp(pageOf(20, "1000"));
    list->canGetMore(
        [&] {
            // The first request alone is answered, 200 ms later. Further ones are counted but add
            // nothing, which is why the length ends at exactly 40.
            if (++asked == 1)
                answer = m_loop.setTimeout(200, [&] { list->addLink(pageOf(20).links1); });
        },
        nullptr);
    frames(2);
    press(400, 800);
    move(400, 500);
    frames(1);
    move(400, 200);
    frames(1);
    release(400, 200);
    // Waits until a request was made and the scroller rests within its range. The limit of 600
    // ticks makes a list that never settles fail the checks below instead of hanging.
    for (int i = 0; i < 600
         && !(asked >= 1 && list->linkScroller()->isInRange() && !list->linkScroller()->isScrolling());
         ++i)
        frames(1);
    frames(120);
    EXPECT_GE(asked, 1);
    EXPECT_EQ(list->length(), 40u);
    EXPECT_GT(list->createdCount(), 20u) << "rows of the second page were made";
    EXPECT_TRUE(list->linkScroller()->isInRange());
    // The finger travelled 600 px, so a position beyond -2000 has to come from the glide after the
    // release.
    EXPECT_LT(list->linksContainer()->y(), -2000) << "it flung far down";
    EXPECT_TRUE(rowsAreNearTheView(*list));
}

TEST_F(DynamicLinksTest, aFrameMakesOneRowAheadOfTheViewNearestFirstAndThePicturesFollowInTurn)
{
    auto photo = (appData() / "photos" / "sample-1-upright.jpg").string();
    auto list = placeList();
    // How far each row made lies from the view (0: it shows some of it).
    std::vector<double> added;
    // Takes the container's last child as the newest row, which holds as long as a row is appended
    // before its event is sent. The cast passes over a child that is not a row.
    auto watching = list->addEventListener(DynamicLinksEvent::NEW_LINK_ITEM_ADDED, [&](rt::Event&) {
        auto const& container = *list->linksContainer();
        if (auto* row = dynamic_cast<LinkItem*>(container.childAt(container.numChildren() - 1).get())) {
            double const top = row->y() + container.y();
            // For a row 200 high, a top of 1000 gives 88 (below the view), a top of -300 gives 100
            // (above it) and a top of 500 gives 0.
            added.push_back(std::max({ 0.0, top - 912, -(top + row->rowHeight()) }));
        }
    });
    auto pictures = [&] {
        return std::ranges::count_if(list->liveRows(), [](auto const& row) {
            auto images = Obj::findAllClass<LightImage>(row.get());
            return !images.empty() && images.front()->shownBitmapData() != nullptr;
        });
    };
    // The rows that show some of the view, and whether together they cover it.
    auto inView = [&] {
        double const top = -list->linksContainer()->y();
        return std::ranges::count_if(list->liveRows(),
            [&](auto const& row) { return row->y() + row->rowHeight() > top && row->y() < top + 912; });
    };
    // Extends the covered stretch downwards row by row, relying on liveRows running from top to
    // bottom. With a gap of 20 and the view starting at 0, a row at 20 passes (20 <= 21) and
    // covers to 220, then one at 240 passes (240 <= 241). Were that one missing, the row at 460
    // would be refused and the stretch would stay at 220.
    auto viewIsCovered = [&] {
        double const top = -list->linksContainer()->y();
        double covered = top;
        for (auto const& row : list->liveRows()) {
            if (row->y() <= covered + DynamicLinks::deltaY + 1 && row->y() + row->rowHeight() > covered)
                covered = row->y() + row->rowHeight();
        }
        return covered >= top + 912 - DynamicLinks::deltaY;
    };
    list->setUp(pageOf(50, "", photo));
    std::size_t const shown = list->liveRows().size();
    EXPECT_TRUE(viewIsCovered());
    EXPECT_EQ(pictures(), 0) << "the pictures wait for a frame";
    // A row's picture starts in one frame, decodes over the next few and is sized in a later
    // one. Its start and its sizing each take the one picture turn of a frame (the bands of its
    // decoding go on beside other pictures' steps): at most one picture a frame, and one every
    // two frames on the whole.
    std::size_t const turnsAPicture = 2;
    std::ptrdiff_t previous = 0;
    // With five rows shown this runs 21 frames, about twice the ten that five pictures need at two
    // turns each.
    for (std::size_t frame = 1; frame <= 2 * turnsAPicture * shown + 1; ++frame) {
        std::size_t const rows = list->liveRows().size();
        frames(1);
        m_loop.runUntilIdle();
        auto const now = pictures();
        // Integer division: frame 1 allows no picture, frames 2 and 3 allow one, frame 4 allows
        // two.
        EXPECT_LE(now, static_cast<std::ptrdiff_t>(frame / turnsAPicture)) << "the turns a picture takes";
        EXPECT_LE(now, previous + 1) << "one picture turn a frame";
        previous = now;
        EXPECT_LE(list->liveRows().size(), rows + 1) << "one row ahead a frame";
    }
    EXPECT_GE(pictures(), static_cast<std::ptrdiff_t>(shown)) << "the rows in view show their pictures";
    EXPECT_GT(list->liveRows().size(), shown) << "the margin ahead of the view is made";
    EXPECT_TRUE(rowsAreNearTheView(*list));

    // A jump of two screens: the view is covered in the next frame; the rows ahead follow one a
    // frame, and the rows above it, taken out, come back nearest first when it scrolls back.
    list->lockScroll(0, -2 * 912);
    frames(1);
    EXPECT_TRUE(viewIsCovered());
    EXPECT_TRUE(rowsAreNearTheView(*list));
    list->lockScroll(0, -912 - 200);
    frames(1);
    EXPECT_TRUE(viewIsCovered());
    // Compared again after the four frames: an unchanged count shows that the rows made in them
    // lie outside the view.
    auto const visible = inView();
    // Drops the rows that filled the view after the jump, so the record holds just those made
    // ahead.
    added.clear();
    for (int frame = 1; frame <= 4; ++frame) {
        frames(1);
        EXPECT_LE(added.size(), static_cast<std::size_t>(frame)) << "one row ahead a frame";
    }
    ASSERT_FALSE(added.empty());
    EXPECT_GT(added.front(), 0) << "made ahead, out of view";
    EXPECT_TRUE(std::ranges::is_sorted(added)) << "the nearest first";
    EXPECT_EQ(inView(), visible);
}

TEST_F(DynamicLinksTest, aRememberedPositionIsRestoredBeforeAnyTickAndAShorterPageOpensAtTheTop)
{
    {
        auto list = placeList();
        list->setUp(pageOf(50, "5000"));
        list->lockScroll(0, -3000);
        frames(2);
        ASSERT_NEAR(list->linksContainer()->y(), -3000, 1);
        // The first list is gone after this scope, so the position has to come from what the class
        // keeps under the page id.
        stage().removeChild(*list);
    }
    ASSERT_TRUE(DynamicLinks::scrollPose("5000"));

    auto again = placeList();
    // No tick runs before the checks, so the position and the rows around it must both come out of
    // setUp itself.
    again->setUp(pageOf(50, "5000"));
    EXPECT_NEAR(again->linksContainer()->y(), -3000, 1);
    auto rows = again->liveRows();
    ASSERT_FALSE(rows.empty());
    bool const aRowIsInView = std::ranges::any_of(rows, [&](auto const& row) {
        double const top = row->y() + again->linksContainer()->y();
        return top >= 0 && top < 912;
    });
    EXPECT_TRUE(aRowIsInView) << "the rows of that position exist at once";
    EXPECT_TRUE(rowsAreNearTheView(*again));
    stage().removeChild(*again);

    auto newSearch = placeList();
    newSearch->setUp(pageOf(3, "5000"));
    EXPECT_EQ(newSearch->linksContainer()->y(), 0) << "the old position lies past the new end";
    EXPECT_EQ(newSearch->liveRows().size(), 3u);

    auto unnamed = placeList();
    unnamed->setUp(pageOf(50));
    EXPECT_EQ(unnamed->linksContainer()->y(), 0);
}

TEST_F(DynamicLinksTest, rowsThatLeaveTheViewReleaseTheirPicturesAndCancelTheirDownloads)
{
    rt::test::TestServer server;
    server.route("/slow.jpg", { .body = "x", .delivery = rt::test::Delivery::StallFirst });
    auto photo = (appData() / "photos" / "sample-1-upright.jpg").string();
    PageData page = pageOf(200, "", photo);
    for (int i = 0; i < 5; ++i)
        page.links1[i].iconURL = server.url("/slow.jpg");

    auto list = placeList();
    std::vector<std::weak_ptr<rt::BitmapData>> pictures;
    std::vector<std::weak_ptr<LinkItem>> made;
    auto watching = list->addEventListener(DynamicLinksEvent::NEW_LINK_ITEM_ADDED, [&](rt::Event&) {
        // Notes all live rows at each addition, so the same row is recorded many times;
        // distinctAlive removes the repeats.
        for (auto const& row : list->liveRows())
            made.push_back(row);
    });
    list->setUp(page);
    frames(5);
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 5; }))
        << "the first rows' pictures, one a frame";
    EXPECT_TRUE(http().hasPendingWork());

    for (int step = 1; step <= 30; ++step) {
        // A step of 800 px is shorter than the 912 area, so successive views overlap by 112 px and
        // no stretch is skipped.
        list->lockScroll(0, -step * 800.0);
        frames(1);
        m_loop.runUntilIdle();
        for (auto const& row : list->liveRows()) {
            // A picture that is not there yet gives an empty weak pointer, which distinctAlive
            // skips.
            for (auto const& image : Obj::findAllClass<LightImage>(row.get()))
                pictures.push_back(image->shownBitmapData());
        }
        EXPECT_TRUE(rowsAreNearTheView(*list)) << step;
        // The kept window is two areas high, 1824 px. Rows 200 high at a step of 220 could have
        // their tops anywhere in a span of 2024 px, which has room for ten.
        EXPECT_LE(list->liveRows().size(), 10u) << step;
    }
    EXPECT_FALSE(http().hasPendingWork()) << "the downloads of the first rows were cancelled";
    EXPECT_LE(distinctAlive(pictures), list->liveRows().size());
    EXPECT_EQ(distinctAlive(made), list->liveRows().size()) << "rows taken out are let go";

    // The held answers go out after their rows are gone and must not set any work going again.
    server.release();
    m_loop.runUntilIdle();
    EXPECT_FALSE(http().hasPendingWork());
    endContext();
}

}
