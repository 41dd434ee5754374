/*
 * Tests the fades and frame players of AnimData on a clip or movie placed on the fixture's stage.
 * Time moves only when a test advances the loop by ticks, so alpha, frame number and callbacks can
 * be checked at an exact tick. The cases cover a normal end, a newer animation replacing an older
 * one, cancelling, and removal from the stage.
 */
#include "src/toolkit/AnimData.h"

#include "platform/core/EventType.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Timeline.h"

#include "tests/support/AppContextFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace app::test {
namespace {

    class AnimDataTest : public AppContextFixture {
    protected:
        AnimDataTest() { stage().addChild(clip); }
        std::shared_ptr<rt::Sprite> clip = std::make_shared<rt::Sprite>();
    };

}

TEST_F(AnimDataTest, aDefaultFadeInTakesTwentyTicksAndEndsAtExactlyOne)
{
    clip->setAlpha(0);
    int ticks = 0;
    int done = 0;
    // Added before the fade, so that the count already includes the current tick when the fade's
    // callback compares it with 20.
    auto counting = clip->addEventListener(rt::EventType::EnterFrame, [&ticks](rt::Event&) { ++ticks; });
    AnimData::fadeIn(clip, [&] {
        ++done;
        EXPECT_EQ(ticks, 20);
    });
    m_loop.advanceTicks(19);
    EXPECT_EQ(done, 0);
    m_loop.advanceTicks(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(clip->alpha(), 1);
    EXPECT_FALSE(AnimData::isFading(*clip));
    EXPECT_FALSE(clip->hasEventListener(rt::EventType::RemovedFromStage));
}

TEST_F(AnimDataTest, aNewerFadeReplacesTheOlderWhoseCallbackNeverRuns)
{
    clip->setAlpha(0.5);
    std::vector<char const*> done;
    AnimData::fadeIn(clip, [&done] { done.push_back("in"); });
    // The default step is a twentieth, so two ticks bring alpha from 0.5 to 0.6; six steps of -0.1
    // then bring it to 0.
    m_loop.advanceTicks(2);
    std::shared_ptr<rt::DisplayObject> faded;
    AnimData::fadeOut(
        clip,
        [&](std::shared_ptr<rt::DisplayObject> const& which) {
            done.push_back("out");
            faded = which;
        },
        -0.1);
    m_loop.advanceTicks(6);
    EXPECT_EQ(done, (std::vector<char const*> { "out" }));
    EXPECT_EQ(faded, clip) << "a one-parameter callback receives the clip";
    EXPECT_EQ(clip->alpha(), 0);
}

TEST_F(AnimDataTest, cancellingOrLeavingTheTreeDropsTheFadeSilently)
{
    clip->setAlpha(0);
    int done = 0;
    AnimData::fadeIn(
        clip, [&done] { ++done; }, 0.1);
    m_loop.advanceTicks(3);
    AnimData::cansel(*clip);
    // Twenty more ticks would have carried the fade past its end, so an unchanged 0.3 and no
    // callback show that it stopped. The comparison allows a tolerance because adding 0.1 three
    // times is not exact in binary.
    m_loop.advanceTicks(20);
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(clip->alpha(), 0.3, 1e-9);

    AnimData::fadeIn(clip, [&done] { ++done; });
    // Leaving the stage must end the fade by itself, without a call to cansel().
    stage().removeChild(*clip);
    m_loop.advanceTicks(30);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(AnimData::isFading(*clip));
    EXPECT_FALSE(clip->hasEventListener(rt::EventType::EnterFrame));
}

TEST_F(AnimDataTest, playersStepOneFramePerTickAndStopAtTheEnd)
{
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->ensureFrames(6);
    auto movie = rt::Sprite::withTimeline(timeline, [] { return std::make_shared<rt::MovieClip>(); });
    movie->gotoAndStop(5);
    stage().addChild(movie);
    AnimData::rewind(movie);
    // Two ticks back from frame 5 give frame 3.
    m_loop.advanceTicks(2);
    EXPECT_EQ(movie->currentFrame(), 3);
    AnimData::forward(movie);
    m_loop.advanceTicks(1);
    EXPECT_EQ(movie->currentFrame(), 4) << "forward replaced rewind";
    // Only two frames are left after 4, so the three spare ticks show that the player stays on
    // frame 6.
    m_loop.advanceTicks(5);
    EXPECT_EQ(movie->currentFrame(), 6);
    EXPECT_FALSE(AnimData::isPlaying(*movie));
}

}
