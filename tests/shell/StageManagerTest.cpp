/*
 * Checks how StageManager fits a 768 by 1024 design to screens of other shapes and moves named
 * clips to the edges of the larger area. Each test builds a stage for one screen and passes it to
 * the static setUp, which measures at once and again on the next turn of the loop. Rules are then
 * added by clip name and apply both to clips already on the stage and to clips added to it later.
 * Positions are compared with half the extra height, 170.5 on a 1080 by 1920 screen.
 */
#include "tests/shell/ShellFixture.h"

#include "src/shell/stageManager/StageManager.h"

#include "platform/display/MovieClip.h"

namespace app::test {

namespace {

    std::shared_ptr<rt::MovieClip> clip(std::string name, double x = 0, double y = 0)
    {
        auto made = std::make_shared<rt::MovieClip>();
        made->setName(std::move(name));
        made->setX(x);
        made->setY(y);
        return made;
    }

}

class StageManagerTest : public ShellFixture {
protected:
    std::shared_ptr<rt::Stage> makeStage(rt::Size screen)
    {
        // The member owns the stage, so the reference given to StageManager stays valid after the
        // returned pointer is gone, until the next call replaces it.
        return m_screenStage = std::make_shared<rt::Stage>(m_loop, rt::Size { 768, 1024 }, screen);
    }
    std::shared_ptr<rt::Stage> m_screenStage;
};

TEST_F(StageManagerTest, logicalStageFollowsTheScreen)
{
    struct Case {
        rt::Size screen;
        rt::Rectangle logical;
        rt::Rectangle visible;
    };
    // The smaller of the two screen ratios sets the scale. For 1080 by 1920 that is 1080 / 768 =
    // 1.40625, so the height is 1920 / 1.40625 = 1365 and half of the extra 341 lies above the
    // design. For 1280 by 800 it is 800 / 1024, which gives a width of 1638 and 435 on either
    // side.
    for (auto const& [screen, logical, visible] : std::initializer_list<Case> {
             { { 1080, 1920 }, { 0, 0, 768, 1365 }, { 0, -170.5, 768, 1365 } },
             { { 1536, 2048 }, { 0, 0, 768, 1024 }, { 0, 0, 768, 1024 } },
             { { 1280, 800 }, { 0, 0, 1638, 1024 }, { -435, 0, 1638, 1024 } },
         }) {
        StageManager::setUp(*makeStage(screen));
        EXPECT_EQ(StageManager::stageRect(), logical) << screen.width;
        EXPECT_EQ(StageManager::stageVisibleArea(), visible) << screen.width;
        EXPECT_EQ(StageManager::stageOldRect(), rt::Rectangle(0, 0, 768, 1024));
    }
    StageManager::setUp(*makeStage({ 1080, 1920 }), { .debugWidth = 768, .debugHeight = 1400 });
    EXPECT_EQ(StageManager::stageRect(), rt::Rectangle(0, 0, 768, 1400));
    // A debug size with a zero side is ignored, and the height comes from the screen again.
    StageManager::setUp(*makeStage({ 1080, 1920 }), { .debugWidth = 768, .debugHeight = 0 });
    EXPECT_EQ(StageManager::stageRect(), rt::Rectangle(0, 0, 768, 1365));
    EXPECT_THROW(
        StageManager::setUp(*makeStage({ 1080, 1920 }), { .resolutionControl = true }), std::runtime_error);
}

TEST_F(StageManagerTest, measuresAtSetUpAndAgainOnTheNextTurn)
{
    auto stage = makeStage({ 1080, 1920 });
    std::vector<std::string> seen;
    auto resizing = StageManager::eventDispatcher().addEventListener(
        StageManagerEvent::STAGE_RESIZING, [&seen](rt::Event& event) {
            auto const& area = static_cast<StageManagerEvent&>(event).stageRectangle;
            seen.push_back("resizing " + std::to_string(int(area.height)));
        });
    auto resized = StageManager::eventDispatcher().addEventListener(
        StageManagerEvent::STAGE_RESIZED, [&seen](rt::Event& event) {
            auto const& area = static_cast<StageManagerEvent&>(event).stageRectangle;
            seen.push_back("resized " + std::to_string(int(area.height)));
        });
    StageManager::setUp(*stage);
    // The resizing event carries the area from before the measuring, which is empty the first
    // time. The second measuring reports both events although the size is unchanged.
    EXPECT_EQ(seen, (std::vector<std::string> { "resizing 0", "resized 1365" }));
    m_loop.runUntilIdle();
    EXPECT_EQ(
        seen, (std::vector<std::string> { "resizing 0", "resized 1365", "resizing 1365", "resized 1365" }));
}

TEST_F(StageManagerTest, pinsNamedClipsToTheEdges)
{
    auto stage = makeStage({ 1080, 1920 });
    auto top = clip("menu_css", 10, 100);
    auto footer = clip("footer_css", 0, 900);
    auto generated = clip("instagram_css", 0, 50);
    stage->addChild(top);
    stage->addChild(footer);
    stage->addChild(generated);
    StageManager::setUp(*stage);
    StageManager::add("menu_css", { .y = -1 });
    StageManager::add("footer_css", { .y = 1 });
    StageManager::add("instagram_css", { .y = -1 });
    // A y of -1 moves the clip up by half the extra height and a y of 1 moves it down by as much;
    // x is not named in the rule and stays.
    EXPECT_EQ(top->y(), 100 - 170.5);
    EXPECT_EQ(top->x(), 10);
    EXPECT_EQ(footer->y(), 900 + 170.5);
    EXPECT_EQ(generated->y(), 50);

    // A page added later is offered alone; the clip inside it stays where the page has it.
    auto page = clip("page");
    auto inner = clip("menu_css", 0, 20);
    page->addChild(inner);
    stage->addChild(page);
    EXPECT_EQ(inner->y(), 20);
    auto later = clip("menu_css", 0, 30);
    stage->addChild(later);
    EXPECT_EQ(later->y(), 30 - 170.5);

    // A clip that left and comes back is pinned afresh from where it is then.
    stage->removeChild(*later);
    later->setY(40);
    stage->addChild(later);
    EXPECT_EQ(later->y(), 40 - 170.5);
}

TEST_F(StageManagerTest, lockedRulesWaitForUnlock)
{
    auto stage = makeStage({ 1080, 1920 });
    auto top = clip("back_css", 0, 100);
    stage->addChild(top);
    StageManager::setUp(*stage);
    StageManager::lock();
    StageManager::add("back_css", { .y = -1, .resizeX = true });
    // A rule added under the lock is only kept. The unlock applies it at once, without a turn of
    // the loop.
    EXPECT_EQ(top->y(), 100);
    StageManager::unLock();
    EXPECT_EQ(top->y(), 100 - 170.5);
    // The logical width on this screen equals the design's 768, so resizeX has nothing to stretch.
    EXPECT_EQ(top->scaleX(), 1);
}

}
