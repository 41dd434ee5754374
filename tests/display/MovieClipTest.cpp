/*
 * Checks clips that play a timeline: moving between frames and labels, the children each frame
 * brings, the actions run on arrival, and the tick that drives it all. Most tests build a clip
 * from one shared ten-frame timeline and then either jump it directly or put it on a stage and
 * advance the virtual loop. A fresh clip stands on frame 1 and is already playing, so n ticks on
 * the stage take it to frame n + 1 until it wraps. The last group checks the enterFrame event,
 * which does not need the stage.
 */
#include "tests/display/DisplayTestSupport.h"

#include "platform/core/EventType.h"

#include <gtest/gtest.h>

using namespace rt;
using namespace rt::test;

namespace {

// Ten frames with labels "closed" (1), "open" (5) and "done" (10). A child "lamp" stands on
// frames 1 to 4 and moves right by 10 each frame; a child "bulb" stands on frames 5 to 10.
std::shared_ptr<Timeline> doorTimeline(int* lampsMade = nullptr)
{
    auto timeline = std::make_shared<Timeline>();
    int lamp = timeline->addInstance({ .name = "lamp", .depth = 1, .create = [lampsMade] {
                                          // Counts creations, so a test can tell a kept lamp from
                                          // a rebuilt one. The pointer is held raw in the
                                          // timeline, so the counter must live as long as lamps
                                          // can still be made.
                                          if (lampsMade)
                                              ++*lampsMade;
                                          return std::make_shared<Sprite>();
                                      } });
    int bulb = timeline->addInstance(
        { .name = "bulb", .depth = 0, .create = [] { return std::make_shared<Sprite>(); } });
    for (int frame = 1; frame <= 4; ++frame)
        timeline->place(frame, { .instance = lamp, .x = 10.0 * frame });
    for (int frame = 5; frame <= 10; ++frame)
        timeline->place(frame, { .instance = bulb, .alpha = 0.5 });
    timeline->addLabel("closed", 1);
    timeline->addLabel("open", 5);
    timeline->addLabel("done", 10);
    return timeline;
}

// Hands withTimeline a factory and not a finished clip, so the clip is constructed while the
// timeline is at hand. Door relies on this: its constructor already finds the first frame's child.
template <typename T = MovieClip> std::shared_ptr<T> fromTimeline(std::shared_ptr<Timeline const> timeline)
{
    return Sprite::withTimeline(std::move(timeline), [] { return std::make_shared<T>(); });
}

// A clip class that finds its part in its constructor and registers a drawn action.
class Door : public MovieClip {
public:
    Door()
        : lampFoundInConstructor(childByName("lamp") != nullptr)
    {
        // The name does nothing by itself; it takes effect when a timeline adds an action of the
        // same name to a frame.
        setFrameAction("doorIsOpen", [this] { ++opened; });
    }
    bool lampFoundInConstructor;
    int opened { 0 };
};

}

TEST(MovieClip, stepsLabelsAndClampsFrameNumbers)
{
    auto clip = fromTimeline(doorTimeline());
    EXPECT_EQ(clip->totalFrames(), 10);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->currentLabel(), "closed");

    clip->gotoAndStop("open");
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_FALSE(clip->isPlaying());
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 6);
    // Frame 6 has no label of its own: currentLabel keeps the last one reached, "open" from frame
    // 5, while currentFrameLabel is empty.
    EXPECT_EQ(clip->currentLabel(), "open");
    EXPECT_EQ(clip->currentFrameLabel(), "");
    // Two steps back from 6 cross the label on frame 5 and land on 4, so "closed" applies again.
    clip->prevFrame();
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_EQ(clip->currentLabel(), "closed");

    // Numbers out of range are clamped, 99 to 10 and -3 to 1. Stepping forward at the last frame
    // stays there, unlike ticking, which wraps.
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 10);
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 10);
    clip->gotoAndStop(-3);
    EXPECT_EQ(clip->currentFrame(), 1);

    // Must exist before the jump to catch its message. An unknown label leaves the clip on its
    // frame and is named in the trace.
    TraceCapture trace;
    clip->gotoAndStop("missing");
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(trace.contains("missing"));

    ASSERT_EQ(clip->labels().size(), 3u);
    EXPECT_EQ(clip->labels()[2].name, "done");
}

TEST(MovieClip, framesBringTheirChildrenAndPlacements)
{
    int lampsMade = 0;
    auto clip = fromTimeline(doorTimeline(&lampsMade));
    auto lamp = clip->childByName("lamp");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->x(), 10);

    clip->gotoAndStop(3);
    EXPECT_EQ(clip->childByName("lamp"), lamp); // the same instance lives on
    EXPECT_EQ(lamp->x(), 30);

    // A child that code moved keeps its place while the drawing keeps it still; here the
    // drawing moves it, so the drawn place wins on the next frame.
    lamp->setY(77);
    clip->gotoAndStop(4);
    EXPECT_EQ(lamp->x(), 40);

    // Frame 5 does not place the lamp, so it loses its parent. The local pointer keeps the object
    // alive, so its parent can be read here and it can be compared with the new lamp below.
    clip->gotoAndStop("open");
    EXPECT_EQ(clip->childByName("lamp"), nullptr);
    EXPECT_EQ(lamp->parent(), nullptr);
    auto bulb = clip->childByName("bulb");
    ASSERT_TRUE(bulb);
    EXPECT_EQ(bulb->alpha(), 0.5);

    clip->gotoAndStop(2);
    EXPECT_EQ(lampsMade, 2); // a new lamp, as the drawing left it out in between
    EXPECT_NE(clip->childByName("lamp"), lamp);
}

TEST(MovieClip, timelineChildrenKeepDepthOrderBelowCodeChildren)
{
    auto timeline = std::make_shared<Timeline>();
    int back = timeline->addInstance(
        { .name = "back", .depth = 0, .create = [] { return std::make_shared<Sprite>(); } });
    int front = timeline->addInstance(
        { .name = "front", .depth = 5, .create = [] { return std::make_shared<Sprite>(); } });
    // The front child arrives a frame earlier than the back one, so on frame 2 the lower depth has
    // to be inserted beneath it; adding in order of arrival would fail.
    timeline->place(1, { .instance = front });
    timeline->place(2, { .instance = front });
    timeline->place(2, { .instance = back });
    auto clip = fromTimeline(timeline);
    // Added before frame 2 brings "back", to show that a late timeline child still goes below one
    // added by code.
    clip->addChild(named("byCode"));
    clip->gotoAndStop(2);
    ASSERT_EQ(clip->numChildren(), 3);
    EXPECT_EQ(clip->childAt(0)->name(), "back");
    EXPECT_EQ(clip->childAt(1)->name(), "front");
    EXPECT_EQ(clip->childAt(2)->name(), "byCode");
}

TEST(MovieClip, playingClipsAdvanceOnePerTickOnTheStageAndLoop)
{
    StageFixture f;
    auto clip = fromTimeline(doorTimeline());
    auto offStage = fromTimeline(doorTimeline());
    f.stage->addChild(clip);
    // Frame 1 plus 3 ticks is 4, 6 more reach 10, and the next wraps to 1. The clip that is not on
    // the stage stays on frame 1.
    f.loop.advanceTicks(3);
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_EQ(offStage->currentFrame(), 1);
    f.loop.advanceTicks(6);
    EXPECT_EQ(clip->currentFrame(), 10);
    f.loop.advanceTicks(1);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->stop();
    f.loop.advanceTicks(5);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(MovieClip, nestedClipsKeepTimelinesOfTheirOwn)
{
    StageFixture f;
    auto outer = fromTimeline(doorTimeline());
    auto inner = fromTimeline(doorTimeline());
    outer->addChild(inner);
    f.stage->addChild(outer);
    inner->gotoAndPlay(8);
    // Stopping the parent does not stop the child: two ticks take the inner clip from 8 to 10.
    outer->stop();
    f.loop.advanceTicks(2);
    EXPECT_EQ(outer->currentFrame(), 1);
    EXPECT_EQ(inner->currentFrame(), 10);
}

TEST(MovieClip, frameActionsRunOnArrival)
{
    StageFixture f;
    auto timeline = doorTimeline();
    timeline->addAction(5, "doorIsOpen");
    // No handler is set under "stop", yet the name halts the clip on this frame.
    timeline->addAction(10, "stop");
    auto door = fromTimeline<Door>(timeline);
    EXPECT_TRUE(door->lampFoundInConstructor);

    int scriptRuns = 0;
    door->addFrameScript(7, [&scriptRuns] { ++scriptRuns; });
    f.stage->addChild(door);
    // Nine ticks reach frame 10. Without the stop, frame 5 would come round again on tick 14 and
    // the counts would be higher than one.
    f.loop.advanceTicks(20);
    EXPECT_EQ(door->opened, 1);
    EXPECT_EQ(scriptRuns, 1);
    EXPECT_EQ(door->currentFrame(), 10);
    EXPECT_FALSE(door->isPlaying());

    // A jump runs the actions of the frame it lands on, not of the frames skipped.
    door->gotoAndStop(5);
    EXPECT_EQ(door->opened, 2);
    door->gotoAndStop(8);
    // Going from 5 to 8 passes the script on frame 7 without running it.
    EXPECT_EQ(scriptRuns, 1);
}

TEST(MovieClip, anActionThatJumpsEndsTheActionsOfItsFrame)
{
    auto timeline = doorTimeline();
    timeline->addAction(3, "jump");
    // Placed after "jump" on the same frame and given no handler, so a trace that names it would
    // mean it was still tried.
    timeline->addAction(3, "never");
    auto clip = fromTimeline(timeline);
    // Captured by reference: a copy of the shared pointer inside the clip's own action would make
    // the clip keep itself alive.
    clip->setFrameAction("jump", [&clip] { clip->gotoAndStop("done"); });
    TraceCapture trace;
    clip->gotoAndStop(3);
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_FALSE(trace.contains("never"));
}

TEST(FrameTicks, everyListeningObjectTicksOnOrOffStageInCreationOrder)
{
    StageFixture f;
    auto first = named("first"), second = named("second"), third = named("third");
    f.stage->addChild(third);
    first->addChild(second);
    EventLog log;
    // Listening starts in an order that differs from creation, and the three sit in different
    // places: third on the stage, first loose, second inside first. The expected lines follow
    // creation alone.
    log.listen(*third, EventType::EnterFrame);
    log.listen(*first, EventType::EnterFrame);
    log.listen(*second, EventType::EnterFrame);
    // A capture listener above does not hear its children's ticks.
    log.listen(*first, EventType::EnterFrame, { .phase = ListenerPhase::Capture });

    f.loop.advanceTicks(1);
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> { "enterFrame first", "enterFrame second", "enterFrame third" }));
}

TEST(FrameTicks, eventsSentFromATickStillBubble)
{
    StageFixture f;
    auto parent = named("parent"), child = named("child");
    parent->addChild(child);
    f.stage->addChild(parent);
    EventLog log;
    log.listen(*parent, "ping");
    auto tick = child->addEventListener(EventType::EnterFrame,
        [&child](Event&) { child->dispatchEvent(Event("ping", { .bubbles = true })); });
    // Each tick sends one ping from the child, and the parent hears both although it has no tick
    // listener.
    f.loop.advanceTicks(2);
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "ping parent", "ping parent" }));
}

// Under the sanitizers this also shows that the tick ends without touching the freed object.
TEST(FrameTicks, aTickListenerThatLetsTheLastOwnerGoEndsTheObjectAfterTheTick)
{
    StageFixture f;
    auto clip = named("clip");
    std::weak_ptr<DisplayObject> watch = clip;
    // The clip was never added to a parent, so this pointer is its last owner and is let go while
    // the clip's own listener is running.
    auto tick = clip->addEventListener(EventType::EnterFrame, [&clip](Event&) { clip.reset(); });
    f.loop.advanceTicks(1);
    EXPECT_TRUE(watch.expired());
    // A further tick, with the object gone, must no longer try to reach it.
    f.loop.advanceTicks(1);
}

TEST(FrameTicks, ticksComeBeforeTimelinesInAFrame)
{
    StageFixture f;
    auto clip = fromTimeline(doorTimeline());
    f.stage->addChild(clip);
    std::vector<int> framesSeen;
    auto tick = clip->addEventListener(
        EventType::EnterFrame, [&](Event&) { framesSeen.push_back(clip->currentFrame()); });
    f.loop.advanceTicks(2);
    // The listener runs before the clip moves on: it sees 1 and then 2, although the clip stands
    // on 3 by the end.
    EXPECT_EQ(framesSeen, (std::vector<int> { 1, 2 }));
}
