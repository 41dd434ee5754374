/*
 * Drives list rows through pointer input and direct calls and checks what comes out: page changes,
 * opened addresses, sliding rows and the placing of rows in less usual layouts. A tap goes from
 * the stage to a row, whose page change reaches the list, where Navigation records the id and
 * stops the event. A drag, a nested scroller or a row slid aside must keep a tap from getting that
 * far. Animated results are read after enough ticks to settle, and small artwork libraries written
 * as XML supply layouts the sample list lacks.
 */
#include "tests/shell/contents/ListFixture.h"

#include "src/shell/appManager/AppEvent.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/DynamicLinksEvent.h"
#include "src/shell/contents/LinkItemButtons.h"
#include "src/toolkit/ScrollKivra.h"

#include "tests/support/EventRecorder.h"

#include <stdexcept>

namespace app::test {
namespace {

    // Lists drawn for the gestures and the layouts the shipped sample does not show.
    constexpr char const* gestureLibrary = R"(<artwork>
  <symbol name="Strip" class="contents.LinkItemButtons" frames="3">
    <shape><rect x="0" y="0" width="200" height="200" fill="#C62828"/></shape>
  </symbol>
  <symbol name="Row" class="contents.LinkItem" frames="1">
    <shape><rect x="0" y="0" width="704" height="200" fill="#FFFFFF"/></shape>
  </symbol>
  <symbol name="SlideList" class="contents.DynamicLinks" frames="1">
    <shape><rect x="0" y="0" width="768" height="912" fill="#FFFFFF" fillAlpha="0"/></shape>
    <instance symbol="Row" x="32" y="20"/>
    <instance symbol="Strip" x="536" y="20"/>
  </symbol>
</artwork>)";

    // The area reaches from -600 to the origin and the row inside it ends at y = 0, so the list
    // begins at the bottom and stacks upward.
    constexpr char const* upwardLibrary = R"(<artwork>
  <symbol name="Row" class="contents.LinkItem" frames="1">
    <shape><rect x="0" y="0" width="300" height="100" fill="#FFFFFF"/></shape>
  </symbol>
  <symbol name="UpList" class="contents.DynamicLinks" frames="1">
    <shape><rect x="0" y="-600" width="700" height="600" fill="#FFFFFF" fillAlpha="0"/></shape>
    <instance symbol="Row" x="0" y="-100"/>
  </symbol>
</artwork>)";

    // Has no row instance to serve as the pattern, so placing the symbol must fail.
    constexpr char const* emptyLibrary = R"(<artwork>
  <symbol name="Bare" class="contents.DynamicLinks" frames="1">
    <shape><rect x="0" y="0" width="700" height="600" fill="#FFFFFF"/></shape>
  </symbol>
</artwork>)";

    // Takes any dispatcher, so it can listen on a list or on a single row. The callback holds
    // this, so the object must stay where it was built. ids is declared before listening so that
    // it exists before the subscription starts and until after it is destroyed.
    struct Navigation {
        explicit Navigation(rt::EventDispatcher& list)
            : listening(list.addEventListener(std::string(AppEvent::PAGE_CHANGES), [this](rt::Event& event) {
                event.stopPropagation();
                ids.push_back(static_cast<AppEventContent&>(event).linkData.id);
            }))
        {
        }
        std::vector<std::string> ids;
        rt::Subscription listening;
    };

    // A details row: its values are addresses of the listing's record and may open.
    class DetailsRow : public LinkItem {
    protected:
        bool opensRecordAddresses() const override { return true; }
    };

    class LinkItemTest : public ListFixture {
    protected:
        std::shared_ptr<rt::ArtworkLibrary> libraryOf(char const* xml)
        {
            return rt::ArtworkLibrary::fromXml(xml, appData()).value();
        }
    };

}

TEST_F(LinkItemTest, aTapSendsThePageChangeOfItsLinkAndATapEndingAScrollSendsNothing)
{
    auto list = placeList();
    Navigation navigation(*list);
    list->setUp(pageOf(30));
    tap(400, 120);
    EXPECT_EQ(navigation.ids, std::vector<std::string> { "row_0" });

    frames(1);
    // The drag covers 200 px over several frames, so the release has to count as the end of a
    // scroll and not as a tap on the row beneath.
    press(400, 500);
    move(400, 420);
    frames(1);
    move(400, 300);
    frames(1);
    EXPECT_LT(list->linksContainer()->y(), -100) << "the list follows the drag";
    release(400, 300);
    frames(2);
    EXPECT_EQ(navigation.ids.size(), 1u) << "the release that ends the drag opens no row";
    // Lets the list come to rest, so that the row tops read below still hold when the tap lands.
    frames(120);
    for (auto const& row : list->liveRows()) {
        double const top = row->y() + list->linksContainer()->y();
        // Tops from 100 to 600 put the tapped point, 100 px lower, between 200 and 700, well
        // inside the 912 area.
        if (top < 100 || top > 600)
            continue;
        tap(400, top + 100);
        EXPECT_EQ(navigation.ids, (std::vector<std::string> { "row_0", row->linkData().id }))
            << "the next tap is taken";
        break;
    }
    // Also fails if the loop found no suitable row and so tapped nothing.
    EXPECT_EQ(navigation.ids.size(), 2u);
}

TEST_F(LinkItemTest, afterANestedScrollersDragTheClosingTapIsIgnoredAndTheNextTaken)
{
    auto list = placeList();
    Navigation navigation(*list);
    list->setUp(pageOf(3));
    auto row = list->liveRows().front();
    // Plays a scroller inside the row: its event bubbles up through the row, which must then
    // ignore the release that follows.
    auto inner = std::make_shared<rt::Sprite>();
    row->addChild(inner);
    rt::Event locked(ScrollKivra::LOCK_SCROLL_TILL_MOUSE_UP, { .bubbles = true });
    inner->dispatchEvent(locked);
    tap(400, 120);
    EXPECT_TRUE(navigation.ids.empty());
    // Runs the loop's pending work first; a tap sent sooner is not covered here.
    m_loop.runUntilIdle();
    tap(400, 120);
    EXPECT_EQ(navigation.ids, std::vector<std::string> { "row_0" });
}

TEST_F(LinkItemTest, webAddressesOpenThroughTheDeviceOpenerAndRecordAddressesOnlyWhereTheRowAllows)
{
    auto record = std::make_shared<rt::Object>();
    struct Case {
        char const* name;
        std::shared_ptr<LinkItem> row;
        std::string id;
        std::shared_ptr<rt::Object> dynamicData;
        bool opens;
    };
    // A link with dynamicData counts as a record's address, which a row opens only if
    // opensRecordAddresses allows it. The last id begins with http without being a web address: it
    // is refused, and must not fall back to a page change either.
    std::vector<Case> const cases = {
        { "a page's web link", std::make_shared<LinkItem>(), "https://example.com/a", nullptr, true },
        { "plain http", std::make_shared<LinkItem>(), "http://example.com/b", nullptr, true },
        { "a record's address in a plain row", std::make_shared<LinkItem>(), "https://example.com/c", record,
            false },
        { "a record's address in a details row", std::make_shared<DetailsRow>(), "https://example.com/d",
            record, true },
        { "refused by the opener", std::make_shared<LinkItem>(), "httpjavascript:alert(1)", nullptr, false },
    };
    for (auto const& [name, row, id, dynamicData, opens] : cases) {
        LinkData link;
        link.id = id;
        link.dynamicData = dynamicData;
        row->setUp(link);
        Navigation navigation(*row);
        // The list of opened addresses grows across the cases, so each one is compared with the
        // count just before it.
        auto const before = openedUrls().size();
        row->imSelected(nullptr);
        EXPECT_EQ(openedUrls().size(), before + (opens ? 1 : 0)) << name;
        if (opens) {
            EXPECT_EQ(openedUrls().back(), id) << name;
        }
        EXPECT_TRUE(navigation.ids.empty()) << name << ": no page change for an address";
    }
}

TEST_F(LinkItemTest, aRowSlidesOpenUnderTheFingerAndIgnoresTapsUntilItIsHome)
{
    auto list = placeList(libraryOf(gestureLibrary), "SlideList");
    Navigation navigation(*list);
    list->setUp(pageOf(5));
    auto row = list->liveRows().front();
    double const home = row->homeX();

    press(600, 120);
    // The first 50 px of travel do not move the row: 60 px of finger give 60 - 50 = 10 px of
    // slide.
    move(540, 120);
    EXPECT_DOUBLE_EQ(row->x(), home - 10) << "60 px left of the press: 10 px left of home";
    ASSERT_TRUE(row->buttons());
    // The strip ends at the row's right edge, as it was drawn: 536 + 200 = 32 + 704.
    EXPECT_EQ(row->buttons()->x(), home + row->rowWidth() - 200);
    release(540, 120);
    frames(60);
    EXPECT_NEAR(row->x(), home, 0.5) << "released before 100 px: home again";

    press(600, 120);
    move(540, 120);
    // 600 - 499 = 101 px from the press, just past the distance at which a release leaves the row
    // open.
    move(499, 120);
    release(499, 120);
    frames(60);
    EXPECT_NEAR(row->x(), home - 200, 0.5) << "101 px: open by the strip's width";
    EXPECT_EQ(row->buttons()->currentFrame(), 3);
    tap(300, 120);
    EXPECT_TRUE(navigation.ids.empty()) << "slid aside: taps are ignored";

    // Rows 200 high at a step of 220 put y = 350 in the second row, which spans 240 to 440.
    tap(300, 350);
    EXPECT_EQ(navigation.ids, std::vector<std::string> { "row_1" });
    frames(60);
    EXPECT_NEAR(row->x(), home, 0.5) << "a press on another row sends it home";
    tap(300, 120);
    EXPECT_EQ(navigation.ids.back(), "row_0");
    EXPECT_THROW(row->slideVertical(1), std::logic_error);
}

TEST_F(LinkItemTest, layoutsThatGrowUpwardOrSideways)
{
    auto up = placeList(libraryOf(upwardLibrary), "UpList");
    up->setUp(pageOf(3));
    ASSERT_EQ(up->linksContainer()->y(), 0) << "the container starts at the area's bottom";
    auto rows = up->liveRows();
    ASSERT_EQ(rows.size(), 3u);
    // The first bottom lies 20 px above the origin, so a row 100 high has its top at -120; the
    // next is 100 + 20 px further up, at -240.
    EXPECT_EQ(rows[0]->y(), -20 - 100) << "bottom at the sensor";
    EXPECT_EQ(rows[1]->y(), -20 - 100 - 120);

    auto wide = placeList();
    // Layout settings have to be made before setUp, which places the rows by them.
    wide->iconsPerLine = 2;
    wide->setUp(pageOf(4));
    auto pairs = wide->liveRows();
    ASSERT_GE(pairs.size(), 4u);
    double const width = pairs[0]->rowWidth();
    // Two rows of 704 are wider than the area, so the gap is negative: (768 - 1408) / 3 = -213.33.
    // The first row starts there and the second at -426.67 + 704 = 277.33, overlapping it.
    double const gap = (768 - width * 2) / 3;
    EXPECT_DOUBLE_EQ(pairs[0]->x(), gap);
    EXPECT_DOUBLE_EQ(pairs[1]->x(), gap * 2 + width);
    EXPECT_EQ(pairs[0]->y(), pairs[1]->y());
    EXPECT_GT(pairs[2]->y(), pairs[1]->y());

    auto sideways = placeList();
    sideways->horizontalMenu = true;
    sideways->setUp(pageOf(3));
    auto columns = sideways->liveRows();
    ASSERT_GE(columns.size(), 2u);
    EXPECT_EQ(columns[0]->x(), 20);
    // 20 + 704 + 20 = 744 is still inside the 768 area, so a second column is there from the
    // start.
    EXPECT_EQ(columns[1]->x(), 20 + columns[0]->rowWidth() + 20);

    auto bare = libraryOf(emptyLibrary);
    EXPECT_THROW(
        {
            try {
                // Placing alone must throw, before any setUp. The message is compared here and the
                // error thrown on, because EXPECT_THROW checks only the type.
                bare->place("Bare");
            } catch (std::runtime_error const& error) {
                EXPECT_STREQ(error.what(), "Dynamic manu class shouldent be empty of linkItem!");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(LinkItemTest, dynamicHeightRestackingAndPullToReload)
{
    auto all = placeList();
    // In this mode setUp makes all the rows, no scroller exists, and the list is as tall as its
    // content.
    all->set_dynamicHeigh();
    all->setUp(pageOf(12));
    EXPECT_EQ(all->liveRows().size(), 12u) << "every row at once";
    EXPECT_FALSE(all->linkScroller());
    EXPECT_GT(all->listHeight(), 12 * 200);

    auto list = placeList();
    list->setUp(pageOf(3));
    auto rows = list->liveRows();
    // A rectangle with alpha 0 still counts toward the row's height, so the row grows without
    // looking different.
    rows[0]->graphics().beginFill(0x000000, 0);
    rows[0]->graphics().drawRect(0, 0, 10, 300);
    rt::Event changed(DynamicLinksEvent::UPDATE_LINKS_POSITION, { .bubbles = true });
    // The list restacks while the event is handled: no tick runs before the checks.
    rows[0]->dispatchEvent(changed);
    EXPECT_DOUBLE_EQ(rows[1]->y(), rows[0]->y() + rows[0]->rowHeight() + 20);
    EXPECT_DOUBLE_EQ(rows[2]->y(), rows[1]->y() + rows[1]->rowHeight() + 20);

    stage().removeChild(*list);
    stage().removeChild(*all);
    auto pulled = placeList();
    pulled->setUp(pageOf(30));
    auto reloader = std::make_shared<rt::MovieClip>();
    reloader->graphics().beginFill(0x1F5E78);
    reloader->graphics().drawRect(-20, -20, 40, 40);
    pulled->addReloadFeature(reloader);
    rt::test::EventRecorder reloads;
    reloads.listen(*pulled, DynamicLinksEvent::RELOAD_REQUIRED);
    frames(1);
    press(400, 100);
    // The finger pulls 500 px in all, far more than the clip's 40 px height, which leaves room for
    // a list that follows more slowly than the finger.
    for (double y : { 150, 300, 450, 600 }) {
        move(400, y);
        frames(1);
    }
    EXPECT_GT(pulled->linksContainer()->y(), reloader->height());
    EXPECT_TRUE(reloads.lines().empty());
    release(400, 600);
    // Holding the list pulled sends nothing; letting go sends the event once, without waiting for
    // a tick.
    EXPECT_EQ(reloads.lines().size(), 1u) << "pulled past the clip's height, then let go";
}

}
