/*
 * Follows the background music from the stored on/off wish to the volume of the playing channel.
 * ContentSoundManager picks the track and one of two slots, SoundPlayer fades and plays it, and
 * the tests move a manual clock to look at the middle and end of fades. A full fade takes one
 * second. The last test repeats the main path with the whole shell running, where ticks replace
 * the manual clock.
 */
#include "src/shell/contents/ContentSoundManager.h"
#include "src/shell/soundPlayer/SoundPlayer.h"

#include "tests/shell/ShellFixture.h"

#include "platform/device/SoundChannel.h"
#include "platform/device/SoundSystem.h"
#include "platform/io/LocalStore.h"

#include <gtest/gtest.h>

namespace app::test {
namespace {

    constexpr char const* sunrise = "Data/sounds/Sunrise.mp3";

    class ContentSoundManagerTest : public ShellFixture {
    protected:
        ContentSoundManagerTest()
        {
            // A copy under another name gives a second track, so a change of music can be told by
            // its path.
            std::filesystem::copy_file(appData() / "sounds/Sunrise.mp3", appData() / "sounds/Other.mp3");
            startRun();
        }
        // Used by the constructor and again after restart(), since a new run must be activated and
        // have its contents set up before the music is.
        void startRun()
        {
            device().lifecycle().notifyActivated();
            setUpContents();
        }
        void setUpMusic()
        {
            ContentSoundManager::setUp(stage(), false);
            m_loop.runUntilIdle();
        }
        rt::Value savedState()
        {
            // Undefined until a wish has been stored, which differs from a stored false.
            return stores().open(ContentSoundManager::storeName, "/")->get(ContentSoundManager::storeKey);
        }
        static double volumeOf(std::uint32_t id)
        {
            auto channel = SoundPlayer::getSoundChannle(id);
            // The -1 separates a missing channel from one playing at volume 0; a check for silence
            // therefore also proves that the channel still exists.
            return channel ? channel->volume() : -1;
        }
    };

    TEST_F(ContentSoundManagerTest, theFirstRunStoresTheWishAndFadesTheHomeMusicIn)
    {
        EXPECT_TRUE(savedState().isUndefined());
        setUpMusic();
        EXPECT_EQ(SoundPlayer::getMusicTarget(ContentSoundManager::MusicID2), sunrise);
        EXPECT_TRUE(ContentSoundManager::MusicIsPlaying());
        // Half of the one-second fade gives 0.5, the other half reaches 1.
        m_loop.advance(500);
        EXPECT_NEAR(volumeOf(ContentSoundManager::MusicID2), 0.5, 1e-9);
        m_loop.advance(500);
        EXPECT_NEAR(volumeOf(ContentSoundManager::MusicID2), 1, 1e-9);

        // Looped: the end starts it again.
        m_loop.advance(SoundPlayer::getMusicTime(ContentSoundManager::MusicID2));
        EXPECT_NE(SoundPlayer::getSoundChannle(ContentSoundManager::MusicID2), nullptr);

        // The value is read again after a restart, so it must have come from disk and not from
        // memory.
        restart();
        EXPECT_EQ(savedState(), rt::Value(true)) << "written to disk";
    }

    TEST_F(ContentSoundManagerTest, theHomeMusicStopsInTheBackgroundAndResumesOnReturn)
    {
        setUpMusic();
        m_loop.advance(4000);
        auto const id = ContentSoundManager::MusicID2;

        device().lifecycle().notifyDeactivated();
        // The global volume drops at once, while the channel itself ends only after its fade,
        // hence the second that passes before it is looked for.
        EXPECT_EQ(AppContext::current().device().sound().globalVolume(), 0);
        m_loop.advance(1000);
        EXPECT_EQ(SoundPlayer::getSoundChannle(id), nullptr);
        EXPECT_EQ(AppContext::current().device().sound().playingChannelCount(), 0u);
        // The position stays readable after the channel is gone, and the resume below depends on
        // it.
        double kept = SoundPlayer::getPlayedPrecent(id);
        EXPECT_GT(kept, 0.4);
        // A minute away must not move the position; the comparison with the kept value after the
        // return would show it.
        m_loop.advance(60'000);

        device().lifecycle().notifyActivated();
        EXPECT_EQ(AppContext::current().device().sound().globalVolume(), 1);
        m_loop.advance(100);
        ASSERT_NE(SoundPlayer::getSoundChannle(id), nullptr);
        EXPECT_NEAR(volumeOf(id), 0.1, 1e-9) << "fading in";
        EXPECT_NEAR(SoundPlayer::getPlayedPrecent(id), kept, 0.02) << "from where it stopped";
        // Stopping for the background is not the user's choice, so the stored wish stays true.
        EXPECT_EQ(savedState(), rt::Value(true));
    }

    TEST_F(ContentSoundManagerTest, changesOfMusicCrossFadeBetweenTheTwoSlots)
    {
        setUpMusic();
        m_loop.advance(1000);
        auto playing = SoundPlayer::getSoundChannle(ContentSoundManager::MusicID2);

        // The same track with another volume stays in its slot and channel. Going from 1 to 0.5
        // takes half a second at the usual rate.
        ContentSoundManager::changeMainMusic(sunrise, 0.5);
        EXPECT_EQ(SoundPlayer::getVolume(ContentSoundManager::MusicID2), 0.5);
        m_loop.advance(500);
        EXPECT_EQ(SoundPlayer::getSoundChannle(ContentSoundManager::MusicID2), playing) << "not restarted";
        EXPECT_NEAR(volumeOf(ContentSoundManager::MusicID2), 0.5, 1e-9);

        // A different track goes to the other slot. After 300 ms the old one has gone from 0.5 to
        // 0.2 and the new one from 0 to 0.3.
        ContentSoundManager::changeMainMusic("Data/sounds/Other.mp3");
        m_loop.runUntilIdle();
        EXPECT_EQ(SoundPlayer::getMusicTarget(ContentSoundManager::MusicID), "Data/sounds/Other.mp3");
        m_loop.advance(300);
        EXPECT_NEAR(volumeOf(ContentSoundManager::MusicID2), 0.2, 1e-9) << "the old music fades out";
        EXPECT_NEAR(volumeOf(ContentSoundManager::MusicID), 0.3, 1e-9) << "the new one fades in";
        m_loop.advance(1000);
        EXPECT_EQ(SoundPlayer::getSoundChannle(ContentSoundManager::MusicID2), nullptr);

        // While music is paused, a change still fills the free slot with the new track but must
        // not make it sound.
        ContentSoundManager::pauseMusic();
        m_loop.advance(1000);
        EXPECT_FALSE(ContentSoundManager::MusicIsPlaying());
        ContentSoundManager::changeMainMusic(sunrise);
        m_loop.advance(1000);
        EXPECT_EQ(SoundPlayer::getMusicTarget(ContentSoundManager::MusicID2), sunrise);
        EXPECT_TRUE(SoundPlayer::getStatuse_pause(ContentSoundManager::MusicID2)) << "added, silent";
        EXPECT_EQ(AppContext::current().device().sound().playingChannelCount(), 0u);
    }

    // The wish is written on pause and on start, and setUp() obeys it: the second run stays silent
    // until startMusic() is called, and that in turn is stored for the run after.
    TEST_F(ContentSoundManagerTest, musicTurnedOffStaysOffInTheNextRun)
    {
        setUpMusic();
        ContentSoundManager::pauseMusic();
        m_loop.advance(1000);
        EXPECT_EQ(savedState(), rt::Value(false));

        restart();
        startRun();
        setUpMusic();
        m_loop.advance(1000);
        EXPECT_FALSE(ContentSoundManager::MusicIsPlaying());
        EXPECT_EQ(AppContext::current().device().sound().playingChannelCount(), 0u);

        ContentSoundManager::startMusic();
        m_loop.advance(1000);
        EXPECT_NEAR(volumeOf(ContentSoundManager::MusicID2), 1, 1e-9);
        restart();
        EXPECT_EQ(savedState(), rt::Value(true));
    }

    TEST_F(ContentSoundManagerTest, muteKillAndASecondSetUpKeepTheCurrentMusic)
    {
        setUpMusic();
        m_loop.advance(2000);
        auto const id = ContentSoundManager::MusicID2;
        ContentSoundManager::muteMusic();
        m_loop.advance(1000);
        // Mute leaves the channel playing at 0; had it been stopped, volumeOf() would give -1.
        EXPECT_NEAR(volumeOf(id), 0, 1e-9);
        ContentSoundManager::unMuteMusit();
        m_loop.advance(1000);
        EXPECT_NEAR(volumeOf(id), 1, 1e-9);

        // The music is about four seconds in by now, so a position under 50 shows a fresh start,
        // and full volume straight away shows that no fade is used.
        ContentSoundManager::killOtherSounds();
        m_loop.runUntilIdle();
        EXPECT_EQ(AppContext::current().device().sound().playingChannelCount(), 1u);
        EXPECT_LT(SoundPlayer::getSoundChannle(id)->position(), 50)
            << "the new slot starts from the beginning";
        EXPECT_NEAR(volumeOf(id), 1, 1e-9) << "at once at full volume";

        // Calling setUp() again must neither replace the track nor reset volume or playing state.
        ContentSoundManager::setUp(stage(), false);
        EXPECT_EQ(SoundPlayer::getMusicTarget(id), sunrise);
        EXPECT_EQ(SoundPlayer::getVolume(id), 1);
        EXPECT_TRUE(ContentSoundManager::MusicIsPlaying());
    }

}
}

#include "tests/shell/ShellRun.h"

namespace app::test {

TEST_F(ShellRun, theShellPlaysTheHomeMusicAndFollowsTheAppIntoTheBackground)
{
    startHome();
    auto const id = ContentSoundManager::MusicID2;
    auto& sounds = m_context->device().sound();
    EXPECT_EQ(SoundPlayer::getMusicTarget(id), "Data/sounds/Sunrise.mp3");
    EXPECT_FALSE(SoundPlayer::getStatuse_pause(id));
    // Enough ticks for the fade-in to finish, so the volume can be compared exactly with 1.
    backend().runTicks(120);
    ASSERT_NE(SoundPlayer::getSoundChannle(id), nullptr);
    EXPECT_EQ(SoundPlayer::getSoundChannle(id)->volume(), 1);

    backend().deactivate();
    EXPECT_EQ(sounds.globalVolume(), 0);
    // The 70 ticks here and after the return each outlast a one-second fade.
    backend().runTicks(70);
    EXPECT_EQ(sounds.playingChannelCount(), 0u) << "stopped in the background";
    double kept = SoundPlayer::getPlayedPrecent(id);

    backend().activate();
    backend().runTicks(70);
    EXPECT_EQ(sounds.globalVolume(), 1);
    // Also guards the channel pointer used on the next line.
    ASSERT_EQ(sounds.playingChannelCount(), 1u) << "back with the app";
    EXPECT_NEAR(SoundPlayer::getSoundChannle(id)->volume(), 1, 1e-9);
    // Greater than the kept value means playback went on from there; a restart from the beginning
    // would fall below it.
    EXPECT_GT(SoundPlayer::getPlayedPrecent(id), kept);
    EXPECT_EQ(
        m_context->stores().open(ContentSoundManager::storeName, "/")->get(ContentSoundManager::storeKey),
        rt::Value(true));
}

}
