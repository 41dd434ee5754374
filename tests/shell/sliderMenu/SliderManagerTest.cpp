/*
 * Drives the menus that slide in from the stage edges and checks where the root and the menu clips
 * come to rest. A menu is set with its slide distance and edge, then opened or closed by a drag or
 * from code. Calls and releases change isOpen at once, while positions ease over the ticks that
 * follow, so most position checks come after settle(). The manager is static and keeps its state
 * between cases, so the loops hide one menu before they set the next.
 */
#include "src/shell/sliderMenu/SliderManager.h"

#include "tests/support/AppContextFixture.h"

#include "platform/display/MovieClip.h"

namespace app::test {

namespace {

    // The frames hold nothing; their count lets a test read from the current frame how far a menu
    // has opened.
    std::shared_ptr<rt::MovieClip> clipWithFrames(int frames)
    {
        auto timeline = std::make_shared<rt::Timeline>();
        timeline->ensureFrames(frames);
        return rt::Sprite::withTimeline(timeline, [] { return std::make_shared<rt::MovieClip>(); });
    }

}

// The app's root on a 540 by 960 stage with menu clips inside it.
class SliderManagerTest : public AppContextFixture {
protected:
    SliderManagerTest() { stage().addChild(m_root); }

    // As a child of the root the clip is carried along when the root slides. The drawn square
    // gives it a size.
    std::shared_ptr<rt::MovieClip> menu(rt::Point at)
    {
        auto clip = clipWithFrames(10);
        clip->graphics().beginFill(0x336699);
        clip->graphics().drawRect(0, 0, 300, 300);
        clip->setPosition(at);
        m_root->addChild(clip);
        return clip;
    }
    // Ticks run between the steps, so the press and the move are handled on separate frames before
    // the release decides whether the menu stays open.
    void drag(rt::Point from, rt::Point to)
    {
        stage().input().pointerDown(from);
        m_loop.advanceTicks(2);
        stage().input().pointerMove(to);
        m_loop.advanceTicks(10);
        stage().input().pointerUp(to);
    }
    // 40 ticks bring the easing within the half unit that the position checks allow.
    void settle() { m_loop.advanceTicks(40); }
    rt::Point rootAt() const { return { m_root->x(), m_root->y() }; }

    std::shared_ptr<rt::MovieClip> m_root = std::make_shared<rt::MovieClip>();
};

TEST_F(SliderManagerTest, hideBeforeAnyMenuDoesNothing)
{
    SliderManager::hide(true);
    SliderManager::hide();
    EXPECT_FALSE(SliderManager::isOpen());
    EXPECT_EQ(rootAt().x, 0);
}

TEST_F(SliderManagerTest, leftMenuStaysOpenWhenDraggedPastHalfItsDistance)
{
    struct Case {
        double releaseX;
        bool open;
    };
    // From 20 to 200 the finger moves 180, more than half of 300, and the menu stays open. To 100
    // it moves only 80, less than 150, and the root slides back to 0.
    for (auto [releaseX, open] : { Case { 200, true }, Case { 100, false } }) {
        SliderManager::setMenu(menu({ -300, 0 }), 300);
        drag({ 20, 500 }, { releaseX, 500 });
        EXPECT_EQ(SliderManager::isOpen(), open) << "released at " << releaseX;
        settle();
        EXPECT_NEAR(rootAt().x, open ? 300 : 0, 0.5) << "released at " << releaseX;
        SliderManager::hide(true);
    }
}

TEST_F(SliderManagerTest, followsTheFingerWhileDragged)
{
    SliderManager::setMenu(menu({ -300, 0 }), 300);
    stage().input().pointerDown({ 20, 500 });
    // The root aims at the finger's distance from the press: 170 - 20 = 150. The later move to 900
    // would ask for 880 and is held at 300.
    stage().input().pointerMove({ 170, 500 });
    settle();
    EXPECT_NEAR(rootAt().x, 150, 0.5) << "the root eases to the finger's offset";
    stage().input().pointerMove({ 900, 500 });
    settle();
    EXPECT_NEAR(rootAt().x, 300, 0.5) << "never past the slide distance";
    stage().input().pointerUp({ 900, 500 });
}

TEST_F(SliderManagerTest, eachEdgeOpensAndClosesOnTheClock)
{
    struct Case {
        std::string_view edge;
        rt::Point at;
        rt::Point open;
    };
    // The root moves away from the menu's edge, so its offset is negative for the right and bottom
    // menus: a menu resting at x 540 comes in as the root goes to -200.
    for (auto const& [edge, at, open] : std::initializer_list<Case> {
             { SliderManager::LEFT_MENU, { -200, 0 }, { 200, 0 } },
             { SliderManager::RIGHT_MENU, { 540, 0 }, { -200, 0 } },
             { SliderManager::TOP_MENU, { 0, -200 }, { 0, 200 } },
             { SliderManager::BOTTOM_MENU, { 0, 960 }, { 0, -200 } },
         }) {
        auto clip = menu(at);
        SliderManager::setMenu(clip, 200, { .edge = edge });
        SliderManager::openMenu(edge);
        m_loop.advanceTicks(1);
        EXPECT_NEAR(rootAt().x, open.x / 2, 1e-9) << edge << ": half the way on the first frame";
        EXPECT_NEAR(rootAt().y, open.y / 2, 1e-9) << edge;
        settle();
        EXPECT_NEAR(rootAt().x, open.x, 0.5) << edge;
        EXPECT_NEAR(rootAt().y, open.y, 0.5) << edge;
        EXPECT_EQ(clip->currentFrame(), 10) << edge << ": a fully open menu shows its last frame";
        SliderManager::hide();
        settle();
        EXPECT_NEAR(rootAt().x, 0, 0.5) << edge;
        EXPECT_NEAR(rootAt().y, 0, 0.5) << edge;
        // The frame follows the slide both ways, from the last of 10 back to the first once the
        // menu is shut.
        EXPECT_EQ(clip->currentFrame(), 1) << edge;
    }
}

TEST_F(SliderManagerTest, menusMoveAloneWhenTheRootStays)
{
    auto clip = menu({ 540, 0 });
    // With moveStage off the menu travels the slide distance itself, from 540 to 540 - 200 = 340,
    // and the root stays at 0.
    SliderManager::setMenu(clip, 200, { .edge = SliderManager::RIGHT_MENU, .moveStage = false });
    SliderManager::openMenu();
    settle();
    EXPECT_EQ(rootAt().x, 0);
    EXPECT_NEAR(clip->x(), 340, 0.5);
    SliderManager::hide(true);
    EXPECT_EQ(clip->x(), 540) << "at once lands the menu on its resting place";
}

TEST_F(SliderManagerTest, hideAtOnceAndSwitching)
{
    SliderManager::setMenu(menu({ -300, 0 }), 300);
    SliderManager::switchMenu();
    EXPECT_TRUE(SliderManager::isOpen());
    settle();
    SliderManager::hide(true);
    EXPECT_EQ(rootAt().x, 0) << "in one step";
    // No tick passes between the two calls: each flips the state at once, without waiting for the
    // motion, so the menu ends up shut.
    SliderManager::switchMenu();
    SliderManager::switchMenu();
    EXPECT_FALSE(SliderManager::isOpen());
}

TEST_F(SliderManagerTest, lockIgnoresTheFingerUntilOpenedFromCode)
{
    SliderManager::setMenu(menu({ -300, 0 }), 300);
    SliderManager::lock();
    // This drag covers 230 of 300, enough to open an unlocked menu, so a root still at 0 shows
    // that the lock held.
    drag({ 20, 500 }, { 250, 500 });
    settle();
    EXPECT_FALSE(SliderManager::isOpen());
    EXPECT_EQ(rootAt().x, 0);
    SliderManager::openMenu(SliderManager::LEFT_MENU);
    EXPECT_TRUE(SliderManager::isOpen()) << "opening from code clears the lock";
    // The finger goes back by 300, the whole slide distance, so the release shuts the menu.
    drag({ 400, 500 }, { 100, 500 });
    EXPECT_FALSE(SliderManager::isOpen()) << "and the finger works again";
}

TEST_F(SliderManagerTest, excludedObjectsKeepTheirPlaceOnScreen)
{
    SliderManager::setMenu(menu({ -300, 0 }), 300);
    auto pinned = std::make_shared<rt::Sprite>();
    // Being a child of the root, this object would be carried from 40 to 340 as the root slides by
    // 300. To stay in place its local position has to make up for that, so the check reads the
    // global one.
    pinned->setPosition({ 40, 10 });
    m_root->addChild(pinned);
    SliderManager::doNotActOnThisObject(pinned);
    SliderManager::openMenu();
    settle();
    EXPECT_NEAR(pinned->localToGlobal({ 0, 0 }).x, 40, 0.5);
}

}
