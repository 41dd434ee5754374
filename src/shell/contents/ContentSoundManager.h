#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class LocalStore;
class Stage;
}

namespace app {

// The app's background music: the current page's music looped in one of two sound slots,
// cross-faded to the other slot when the music changes. Whether the user wants music is kept
// across runs in the store "lastMusicState".
class ContentSoundManager {
public:
    ContentSoundManager() = delete;

    static constexpr std::uint32_t MusicID = 1001;
    static constexpr std::uint32_t EffectsID = 1002;
    static constexpr std::uint32_t NarationID = 1003;
    static constexpr std::uint32_t MusicID2 = 1004;
    static constexpr std::string_view storeName = "lastMusicState";
    static constexpr std::string_view storeKey = "state";

    // Sets up the player (silent in the background unless PlaySounOnBackGroundTo) and starts
    // the home page's music.
    static void setUp(rt::Stage& stage, bool PlaySounOnBackGroundTo);
    // Cross-fades to other music; the same music (or none) only takes the new volume.
    static void changeMainMusic(std::string const& musicURL = {}, double volume = 1);
    static bool MusicIsPlaying();
    // From a fraction: at once at full volume; otherwise with a fade in.
    static void startMusic(double soundPlayingFrom = std::numeric_limits<double>::quiet_NaN());
    static void pauseMusic();
    static void muteMusic();
    static void unMuteMusit();
    // Stops every sound and plays the current music alone again.
    static void killOtherSounds();

private:
    struct State {
        std::uint32_t currentID = MusicID;
        std::uint32_t otherID = MusicID2;
        std::optional<std::string> lastMusic;
        double volume = 1;
        std::shared_ptr<rt::LocalStore> store;
    };
    static State& state();
    static rt::LocalStore& musicState();
    static void saveState(bool wantsMusic);
};

}
