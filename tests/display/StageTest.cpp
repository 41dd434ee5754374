/*
 * Checks how a stage fits a fixed design size to screens of other shapes, and when it sends
 * events. The size tests build a Stage directly on a VirtualEventLoop; the event tests mostly
 * compare the exact lines an EventLog gathered, so a missing, repeated or reordered event fails
 * them.
 */
#include "tests/display/DisplayTestSupport.h"

#include "platform/core/EventType.h"

#include <gtest/gtest.h>

using namespace rt;
using namespace rt::test;

TEST(Stage, showAllFitsTheDesignAndShowsExtraRoomOnTheLongSide)
{
    VirtualEventLoop loop;
    struct Case {
        Size screen;
        Size logical;
        double scale;
    };
    // The scale is the smaller of the two screen-to-design ratios, and the logical size is the
    // screen divided by it, in whole units. For 1080 by 1920 that is min(1.40625, 1.875) =
    // 1.40625, and 1920 / 1.40625 = 1365.33 gives 1365.
    for (Case const& c : { Case { { 1080, 1920 }, { 768, 1365 }, 1.40625 },
             Case { { 1536, 2048 }, { 768, 1024 }, 2 }, Case { { 1280, 800 }, { 1638, 1024 }, 0.78125 } }) {
        auto stage = std::make_shared<Stage>(loop, Size { 768, 1024 }, c.screen);
        EXPECT_EQ(stage->logicalSize(), c.logical) << c.screen.width;
        EXPECT_DOUBLE_EQ(stage->screenMatrix().a, c.scale);
        EXPECT_EQ(stage->stageWidth(), 768);
        EXPECT_EQ(stage->stageHeight(), 1024);
    }

    auto tall = std::make_shared<Stage>(loop, Size { 768, 1024 }, Size { 1080, 1920 });
    Size logical = tall->logicalSize();
    EXPECT_EQ(logical.height - tall->designSize().height, 341);
    // Centred: the extra room splits above and below, the design's corner maps into the screen.
    Rectangle area = tall->visibleArea();
    // 1024 * 1.40625 = 1440 leaves 480 screen pixels over, so 240 above the design, which is about
    // 170.67 stage units.
    EXPECT_NEAR(area.y, -(1920 - 1024 * 1.40625) / 2 / 1.40625, 1e-9);
    EXPECT_NEAR(area.x, 0, 1e-9);
    Point corner = tall->screenToStage({ 0, 240 });
    EXPECT_NEAR(corner.x, 0, 1e-9);
    EXPECT_NEAR(corner.y, 0, 1e-9);
}

TEST(Stage, noScaleShowsTheScreenSizeAsTheStage)
{
    VirtualEventLoop loop;
    auto stage = std::make_shared<Stage>(loop, Size { 768, 1024 }, Size { 1080, 1920 });
    stage->setScaleMode(StageScaleMode::NoScale);
    EXPECT_EQ(stage->stageWidth(), 1080);
    EXPECT_EQ(stage->stageHeight(), 1920);
    EXPECT_EQ(stage->screenMatrix(), Matrix());
}

TEST(Stage, sendsResizeAndActivationChangesOnce)
{
    StageFixture f;
    EventLog log;
    for (char const* type : { EventType::Resize, EventType::Activate, EventType::Deactivate })
        log.listen(*f.stage, type);
    f.stage->setScreenSize({ 768, 1024 });
    f.stage->setScreenSize({ 1080, 1920 });
    f.stage->setActive(true);
    f.stage->setActive(false);
    f.stage->setActive(false);
    f.stage->setActive(true);
    // Six calls give three lines, because setting the present size or state again sends nothing.
    // This relies on the fixture's stage starting active and at 768 by 1024.
    EXPECT_EQ(
        log.lines(), (std::vector<std::string> { "resize stage", "deactivate stage", "activate stage" }));
}

TEST(Stage, focusMovesWithFocusEvents)
{
    StageFixture f;
    auto first = named("first"), second = named("second");
    f.stage->addChild(first);
    f.stage->addChild(second);
    EventLog log;
    log.listen(*f.stage, EventType::FocusIn);
    log.listen(*f.stage, EventType::FocusOut);
    f.stage->setFocus(first);
    f.stage->setFocus(second);
    f.stage->setFocus(nullptr);
    EXPECT_EQ(f.stage->focus(), nullptr);
    // Moving the focus reports the loss before the gain; clearing it reports a loss alone.
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> { "focusIn stage", "focusOut stage", "focusIn stage", "focusOut stage" }));
}

TEST(Stage, aRedrawAfterAnInputEventReachesTheBackendAtOnce)
{
    StageFixture f;
    int drawn = 0;
    f.stage->updateAfterEvent();
    EXPECT_EQ(f.stage->redrawRequests(), 1u);
    // The earlier request was counted but is not replayed to a handler set later, so drawn ends at
    // 1 and the count at 2.
    f.stage->setRedrawHandler([&drawn] { ++drawn; });
    auto pad = filledRect(0, 0, 100, 100);
    auto holder = std::make_shared<Sprite>();
    holder->addChild(pad);
    f.stage->addChild(holder);
    auto moved
        = holder->addEventListener(EventType::MouseMove, [&f](Event&) { f.stage->updateAfterEvent(); });
    f.stage->input().pointerMove({ 10, 10 });
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(f.stage->redrawRequests(), 2u);
}
