/*
 * Drives the static SoundPlayer with a virtual clock and the headless sound device, and checks
 * fading, resuming, looping, end positions, slot replacement and background silence. A test
 * normally calls setUp with the stage, loads a sound into a numbered slot, empties the recorded
 * events, then advances m_loop and reads the slot's state back by its number. Time moves only when
 * a test advances the loop, so volumes and positions can be compared tick by tick. Events from the
 * player's dispatcher go into one list, which keeps their order across types.
 */
#include "src/shell/soundPlayer/SoundPlayer.h"

#include "tests/shell/ShellFixture.h"
#include "tests/support/EventRecorder.h"

#include "platform/core/Trace.h"
#include "platform/device/SoundChannel.h"
#include "platform/device/SoundSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace app::test {
namespace {

    // The expected event lines spell this slot number out, as in "soundPlayed 7", so a change here
    // has to be made there too.
    constexpr std::uint32_t tune = 7;
    constexpr char const* sunrise = "Data/sounds/Sunrise.mp3";

    class SoundPlayerTest : public ShellFixture {
    protected:
        SoundPlayerTest()
        {
            // The app counts as active before any sound is played; the background test leaves this
            // state and comes back to it.
            device().lifecycle().notifyActivated();
            for (auto type : { SoundPlayerEvent::PAUSED, SoundPlayerEvent::STOPED, SoundPlayerEvent::PLAYED,
                     SoundPlayerEvent::LOADED, SoundPlayerEvent::WORD_COMPLETED })
                m_events.listen(SoundPlayer::eventsDispatch(), type);
        }

        // Loads the tune into its slot and drops the events of loading, so a test sees only what
        // its own calls cause. The spaces around the path make the player clean the URL. The
        // length check guarantees more than seven seconds, which the tests that advance by fixed
        // times rely on.
        void addLoaded(bool loop = false, double maxVolume = 1)
        {
            SoundPlayer::addSound(std::string(" ") + sunrise + " ", tune, loop, maxVolume);
            m_loop.runUntilIdle();
            ASSERT_GT(SoundPlayer::getMusicTime(tune), 7000);
            m_events.clear();
        }
        double channelVolume()
        {
            // A slot without a channel gives -1, which cannot be mistaken for a channel at volume
            // 0.
            auto channel = SoundPlayer::getSoundChannle(tune);
            return channel ? channel->volume() : -1;
        }
        // The channel's volume after each of the next ticks.
        std::vector<double> volumesOverTicks(int ticks)
        {
            std::vector<double> volumes;
            for (int i = 0; i < ticks; ++i) {
                m_loop.advance(SoundPlayer::timerDelayMs);
                // Fade steps of a tenth gather floating-point error, so each volume is rounded to
                // one decimal to compare equal to a literal: 0.30000000000000004 becomes
                // round(3.0000000000000004) / 10 = 0.3. The -1 for a missing channel survives this
                // unchanged.
                volumes.push_back(std::round(channelVolume() * 10) / 10);
            }
            return volumes;
        }

        // Each event as its type and sound id.
        rt::test::EventRecorder m_events { [](rt::Event const& event) {
            // The cast to a reference throws std::bad_cast if the dispatcher ever sends another
            // event class under one of these types.
            return event.type() + " " + std::to_string(dynamic_cast<SoundPlayerEvent const&>(event).SoundID);
        } };
    };

    TEST_F(SoundPlayerTest, playFadesInByTenthsEveryHundredMilliseconds)
    {
        SoundPlayer::setUp(stage());
        int onStage = 0;
        // The returned handle has to stay in scope, since the listener lasts only as long as it
        // does.
        auto heard = stage().addEventListener(
            std::string(SoundPlayerEvent::PLAYED), [&onStage](rt::Event&) { ++onStage; });
        addLoaded();
        EXPECT_EQ(SoundPlayer::getMusicTarget(tune), sunrise) << "the URL is cleaned";
        EXPECT_EQ(SoundPlayer::getLoadedSoundPrecent(tune), 1);
        EXPECT_TRUE(SoundPlayer::getStatuse_pause(tune)) << "a new slot waits for play";

        SoundPlayer::play(tune);
        EXPECT_EQ(SoundPlayer::getSoundChannle(tune), nullptr) << "the next tick starts it";
        // Ten ticks reach full volume; the two extra ones show that the fade stops at 1 and does
        // not overshoot.
        EXPECT_EQ(volumesOverTicks(12),
            (std::vector<double> { 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 1, 1 }));
        // One start is expected to announce itself twice, and the stage count confirms that both
        // announcements arrive there as well.
        EXPECT_EQ(m_events.lines(), (std::vector<std::string> { "soundPlayed 7", "soundPlayed 7" }));
        EXPECT_EQ(onStage, 2) << "the stage hears them too";
        EXPECT_EQ(AppContext::current().device().sound().playingChannelCount(), 1u);
    }

    TEST_F(SoundPlayerTest, pauseFadesOutKeepsThePositionAndPlayResumesFromIt)
    {
        SoundPlayer::setUp(stage());
        addLoaded();
        SoundPlayer::play(tune);
        m_loop.advance(2000);
        SoundPlayer::pause(tune);
        // Nine ticks bring the volume from 1 down to 0.1 with the channel still alive; the tenth,
        // advanced separately, reaches silence and removes it.
        EXPECT_EQ(volumesOverTicks(9), (std::vector<double> { 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1 }));
        m_loop.advance(SoundPlayer::timerDelayMs);
        EXPECT_EQ(SoundPlayer::getSoundChannle(tune), nullptr) << "stopped at silence";
        double length = SoundPlayer::getMusicTime(tune);
        double kept = SoundPlayer::getPlayedPrecent(tune) * length;
        // Play was asked for at 0 ms but began with the tick at 100 ms, and the fade ended with
        // the tick at 3000 ms, so 2900 ms were heard. The fade-out counts as played time.
        EXPECT_NEAR(kept, 2900, 1);
        m_loop.advance(1000);
        EXPECT_NEAR(SoundPlayer::getPlayedPrecent(tune) * length, kept, 1) << "no time passes while stopped";
        EXPECT_EQ(m_events.lines().back(), "soundStoped 7");

        SoundPlayer::play(tune);
        EXPECT_EQ(volumesOverTicks(1), (std::vector<double> { 0.1 }));
        // The channel was made by this very tick, so its position is still the kept one and has
        // not moved on.
        EXPECT_NEAR(SoundPlayer::getSoundChannle(tune)->position(), kept, 1) << "resumes where it stopped";
    }

    TEST_F(SoundPlayerTest, aLoopStartsAgainWithoutFadeAndAnEndedSoundStopsAtItsLength)
    {
        SoundPlayer::setUp(stage());
        addLoaded(true);
        SoundPlayer::play(tune, { .withOutFadeIn = true });
        // Without a fade-in the channel exists as soon as play returns, whereas a fading start has
        // none until the next tick.
        auto first = SoundPlayer::getSoundChannle(tune);
        EXPECT_EQ(channelVolume(), 1) << "at once at full volume";
        // Ten milliseconds past the end are enough for the loop to have restarted, yet keep the
        // new channel's position well below 100.
        m_loop.advance(SoundPlayer::getMusicTime(tune) + 10);
        auto second = SoundPlayer::getSoundChannle(tune);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first) << "a fresh channel for every start";
        EXPECT_EQ(second->volume(), 1);
        EXPECT_LT(second->position(), 100) << "from the beginning";
        EXPECT_FALSE(SoundPlayer::getStatuse_pause(tune));

        // Puts a sound that does not loop into the same slot. The events are cleared after
        // loading, so the end of the replaced loop does not show up in the list below.
        SoundPlayer::addSound(sunrise, tune, false, 1);
        m_loop.runUntilIdle();
        m_events.clear();
        SoundPlayer::play(tune, { .withOutFadeIn = true });
        m_loop.advance(SoundPlayer::getMusicTime(tune) + 10);
        EXPECT_EQ(SoundPlayer::getPlayedPrecent(tune), 1);
        EXPECT_TRUE(SoundPlayer::getStatuse_pause(tune));
        // A sound that runs to its natural end reports only the stop, with no pause event,
        // although the slot then counts as paused.
        EXPECT_EQ(m_events.lines(),
            (std::vector<std::string> { "soundPlayed 7", "soundPlayed 7", "soundStoped 7" }));
        EXPECT_EQ(AppContext::current().device().sound().playingChannelCount(), 0u);
    }

    TEST_F(SoundPlayerTest, anEndPositionStopsHalfWayWithItsEventsInOrder)
    {
        SoundPlayer::setUp(stage());
        addLoaded();
        SoundPlayer::play(tune, { .endAtPosition = 0.5 });
        // One tick starts the sound, and its play events are dropped so that only the events of
        // the early end remain.
        m_loop.advance(SoundPlayer::timerDelayMs);
        m_events.clear();
        m_loop.advance(SoundPlayer::getMusicTime(tune) / 2 + 100);
        // Unlike a natural end, reaching an end position also reports a pause and a completion,
        // after the stop and in this order.
        EXPECT_EQ(m_events.lines(),
            (std::vector<std::string> { "soundStoped 7", "soundPasued 7", "WORD_COMPLETED 7" }));
        // The position is checked once per tick, so the stop may come a little late; 0.02 of more
        // than 7000 ms allows at least 140 ms, over one tick.
        EXPECT_NEAR(SoundPlayer::getPlayedPrecent(tune), 0.5, 0.02);
        EXPECT_EQ(SoundPlayer::getSoundChannle(tune), nullptr);
    }

    TEST_F(SoundPlayerTest, slotsByNumberReplaceRemoveAndClampTheirVolume)
    {
        SoundPlayer::setUp(stage());
        addLoaded();
        SoundPlayer::addSound(sunrise, 8, true, 0.5, 42);
        SoundPlayer::play(tune, { .withOutFadeIn = true });
        m_loop.runUntilIdle();
        m_events.clear();

        SoundPlayer::addSound(sunrise, tune, false, 0.3);
        // The loop has not run since addSound, so the stop and pause of the replaced sound are
        // reported within that call.
        EXPECT_EQ(m_events.lines(), (std::vector<std::string> { "soundStoped 7", "soundPasued 7" }));
        EXPECT_EQ(SoundPlayer::getVolume(tune), 0.3);
        EXPECT_EQ(AppContext::current().device().sound().playingChannelCount(), 0u)
            << "the old sound stopped";

        // Volumes are held to the range 0 to 1: 1.7 is kept as 1, -1 as 0, and 0.25 as given.
        for (auto [given, kept] :
            { std::pair { 1.7, 1.0 }, std::pair { -1.0, 0.0 }, std::pair { 0.25, 0.25 } }) {
            SoundPlayer::volumeContril(8, given);
            EXPECT_EQ(SoundPlayer::getVolume(8), kept) << given;
        }
        SoundPlayer::removeSound(8);
        // These are the answers for a slot that holds no sound: volume -1, paused, and zero or
        // empty for the rest.
        EXPECT_EQ(SoundPlayer::getVolume(8), -1);
        EXPECT_TRUE(SoundPlayer::getStatuse_pause(8));
        EXPECT_EQ(SoundPlayer::getPlayedPrecent(8), 0);
        EXPECT_EQ(SoundPlayer::getMusicTime(8), 0);
        EXPECT_EQ(SoundPlayer::getMusicTarget(8), "");
        EXPECT_EQ(SoundPlayer::getSoundChannle(8), nullptr);
        // On an empty slot both calls must simply return; the test would fail here if either
        // threw.
        SoundPlayer::play(8);
        SoundPlayer::pause(8);

        std::vector<std::uint8_t> samples;
        SoundPlayer::getExtractedData(tune, samples);
        // The data holds 8 bytes per sample at 44100 samples a second. A sound of 7500 ms would
        // give 330750 samples in 2646000 bytes.
        EXPECT_EQ(
            samples.size() / 8, static_cast<std::size_t>(SoundPlayer::getMusicTime(tune) / 1000 * 44100));
    }

    TEST_F(SoundPlayerTest, beforeSetUpAndOnBadFilesItOnlyTraces)
    {
        rt::TraceCapture trace;
        SoundPlayer::addSound(sunrise, tune, false, 1);
        // The refused sound leaves the slot empty, hence the -1.
        EXPECT_EQ(SoundPlayer::getVolume(tune), -1);
        EXPECT_TRUE(trace.contains("SetUp this Class First"));

        SoundPlayer::setUp(stage());
        // A repeated setUp must be harmless.
        SoundPlayer::setUp(stage());
        SoundPlayer::addSound("Data/sounds/none.mp3", tune, false, 1);
        SoundPlayer::play(tune);
        // Several ticks pass, so a late start of the sound that failed to load would be noticed.
        m_loop.advance(500);
        EXPECT_TRUE(trace.contains("Sound error : "));
        EXPECT_EQ(SoundPlayer::getMusicTime(tune), 0);
        EXPECT_EQ(SoundPlayer::getPlayedPrecent(tune), 0);
        EXPECT_EQ(SoundPlayer::getSoundChannle(tune), nullptr) << "plays nothing";
    }

    TEST_F(SoundPlayerTest, theBackgroundSilencesAllAndActivationResumesFromThePosition)
    {
        SoundPlayer::setUp(stage(), true);
        addLoaded(true);
        auto& sounds = AppContext::current().device().sound();
        SoundPlayer::play(tune);
        m_loop.advance(3000);

        device().lifecycle().notifyDeactivated();
        // Silence comes in two steps: the global volume drops immediately, while the channel goes
        // away during the following second.
        EXPECT_EQ(sounds.globalVolume(), 0) << "at once";
        m_loop.advance(1000);
        EXPECT_EQ(SoundPlayer::getSoundChannle(tune), nullptr) << "stopped within a second";
        // The slot keeps the wish to play apart from the background stop; activation relies on it
        // to know what to start again.
        EXPECT_FALSE(SoundPlayer::getStatuse_pause(tune)) << "the owner still wants it";
        double kept = SoundPlayer::getPlayedPrecent(tune);
        m_loop.advance(5000);
        EXPECT_EQ(SoundPlayer::getPlayedPrecent(tune), kept);

        device().lifecycle().notifyActivated();
        EXPECT_EQ(sounds.globalVolume(), 1);
        EXPECT_EQ(volumesOverTicks(2), (std::vector<double> { 0.1, 0.2 }));
        // Two ticks are at most 200 ms, which is under 0.029 of a sound longer than 7000 ms, so
        // the tolerance covers the time played since resuming.
        EXPECT_NEAR(SoundPlayer::getPlayedPrecent(tune), kept, 0.03);

        SoundPlayer::deactiveAll();
        device().lifecycle().notifyDeactivated();
        device().lifecycle().notifyActivated();
        // An explicit deactiveAll outranks the lifecycle: going to the background and back does
        // not lift it, only activateAll does.
        EXPECT_EQ(sounds.globalVolume(), 0) << "deactiveAll stays in force";
        SoundPlayer::activateAll();
        EXPECT_EQ(sounds.globalVolume(), 1);
    }

}
}
