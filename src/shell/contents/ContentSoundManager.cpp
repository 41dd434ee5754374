/*
 * Plays background music through two sound slots that swap roles at each change of track. setUp
 * prepares the player and loads the first track; changeMainMusic pauses the current slot, loads
 * the other and swaps the ids, so currentID names the latest track. Starting and pausing also save
 * the user's choice, which decides at the next run whether music begins by itself. The slots, last
 * URL, volume and store are shared through the app context.
 */
#include "src/shell/contents/ContentSoundManager.h"

#include "src/host/AppContext.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/soundPlayer/SoundPlayer.h"

#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

#include <cmath>
#include <utility>

namespace app {

ContentSoundManager::State& ContentSoundManager::state()
{
    return AppContext::current().facadeState<State>();
}

rt::LocalStore& ContentSoundManager::musicState()
{
    auto& kept = state();
    // The store is opened on first use and then kept for later reads and writes.
    if (!kept.store)
        kept.store = AppContext::current().stores().open(storeName, "/");
    return *kept.store;
}

void ContentSoundManager::saveState(bool wantsMusic)
{
    // A failed write is only traced, so the music goes on without a saved choice.
    if (auto written = musicState().write(storeKey, rt::Value(wantsMusic)); !written)
        rt::trace("ContentSoundManager: cannot save the music state:", written.error().message);
}

void ContentSoundManager::setUp(rt::Stage& stage, bool PlaySounOnBackGroundTo)
{
    auto& kept = state();
    // A second set-up keeps the slot of the music already playing.
    if (!kept.lastMusic) {
        kept.currentID = Contents::id_music;
        kept.otherID = Contents::id_music2;
    }
    SoundPlayer::setUp(stage, !PlaySounOnBackGroundTo, false);
    changeMainMusic();
    // With no saved choice yet, music counts as wanted, and that is written down at once.
    if (musicState().get(storeKey).isUndefined())
        saveState(true);
    if (musicState().get(storeKey).toBoolean())
        SoundPlayer::play(kept.currentID);
}

void ContentSoundManager::changeMainMusic(std::string const& musicURL, double volume)
{
    auto& kept = state();
    // Must be read before the pause below, or the new track would not know that music was running.
    bool wasPlaying = MusicIsPlaying();
    std::string url = musicURL;
    // Only the first call falls back to the home page's music; later an empty URL changes the
    // volume alone.
    if (!kept.lastMusic && url.empty()) {
        auto home = Contents::homePage();
        url = home.musicURL;
        volume = home.musicVolume;
    }
    kept.volume = volume;
    if (url.empty() || url == kept.lastMusic) {
        rt::trace("Music is duplicated on ContentSoundManager.changeMainMusic : " + url);
        SoundPlayer::volumeContril(kept.currentID, volume);
        return;
    }
    bool firstMusic = !kept.lastMusic;
    SoundPlayer::pause(kept.currentID);
    SoundPlayer::addSound(url, kept.otherID, true, volume);
    // The first music waits when the user turned music off in an earlier run.
    bool wantsMusic = musicState().get(storeKey).isUndefined() || musicState().get(storeKey).toBoolean();
    // A later track starts only if music was running, so changing the track does not undo a pause.
    if ((firstMusic && wantsMusic) || wasPlaying)
        SoundPlayer::play(kept.otherID);
    kept.lastMusic = url;
    // With 1001 current and 1004 idle, the new track was loaded into 1004, which now becomes
    // current; the next change loads into 1001.
    std::swap(kept.currentID, kept.otherID);
}

bool ContentSoundManager::MusicIsPlaying()
{
    // Both slots are asked, because either one can hold the current track.
    return !SoundPlayer::getStatuse_pause(MusicID) || !SoundPlayer::getStatuse_pause(MusicID2);
}

void ContentSoundManager::startMusic(double soundPlayingFrom)
{
    auto id = state().currentID;
    // NaN is the default argument and means that no position was given.
    if (std::isnan(soundPlayingFrom)) {
        SoundPlayer::play(id);
    } else {
        rt::trace("soundPose  : " + rt::numberToText(soundPlayingFrom));
        SoundPlayer::play(
            id, { .withOutFadeIn = true, .resetPosition = true, .newPosition = soundPlayingFrom });
    }
    saveState(true);
}

void ContentSoundManager::pauseMusic()
{
    SoundPlayer::pause(state().currentID);
    saveState(false);
}

// Only the volume is touched; the saved choice stays, unlike in pauseMusic.
void ContentSoundManager::muteMusic() { SoundPlayer::volumeContril(state().currentID, 0); }

void ContentSoundManager::unMuteMusit() { SoundPlayer::volumeContril(state().currentID, 1); }

void ContentSoundManager::killOtherSounds()
{
    auto& kept = state();
    // State and position are read before pauseMusic and stopAll change them. pauseMusic also saves
    // "no music", which startMusic turns back only if music was playing.
    bool wasPlaying = MusicIsPlaying();
    double playedFrom = SoundPlayer::getPlayedPrecent(kept.currentID);
    pauseMusic();
    SoundPlayer::stopAll();
    if (kept.lastMusic)
        SoundPlayer::addSound(*kept.lastMusic, kept.currentID, true, kept.volume);
    if (wasPlaying)
        startMusic(playedFrom);
}

}
