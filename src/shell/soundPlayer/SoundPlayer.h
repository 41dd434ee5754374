#pragma once

#include "src/shell/soundPlayer/SoundEventDispatcher.h"
#include "src/shell/soundPlayer/SoundPlayerEvent.h"

#include "platform/core/SubscriptionBag.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
struct DecodedSound;
class SoundChannel;
class Stage;
}

namespace app {

struct SoundPlayOptions {
    bool withOutFadeIn = false;
    bool resetPosition = false;
    // Fraction of the sound to start from, with resetPosition.
    double newPosition = 0;
    // With resetPosition: the old playback goes on to its end by itself.
    bool doNotStopLastPlayedSound = false;
    // Fraction at which the slot stops and sends WORD_COMPLETED (0: none).
    double endAtPosition = 0;
};

// Plays several sounds at once, each in a slot under a numeric id. A 100 ms timer fades every
// playing slot up to its maximum volume and every paused one down to silence, where it stops
// with its position kept. Every change is announced on the stage and on eventsDispatch().
class SoundPlayer {
public:
    SoundPlayer() = delete;

    static constexpr double volSpeed = 0.1;
    static constexpr double timerDelayMs = 100;

    static void setUp(
        rt::Stage& stage, bool dicativeAllOnBackGround = false, bool handleBackBTNOnAndroid = true);
    static void addSound(std::string const& TargetURL, std::uint32_t ID, bool Loop, double maxVolume,
        double callerID = std::numeric_limits<double>::infinity(), bool silentONBackGorund = true);
    static void play(std::uint32_t soundID, SoundPlayOptions options = {});
    static void pause(std::uint32_t soundID, bool withOutFadeOut = false);
    static void removeSound(std::uint32_t soundID);
    // Stops every slot at once (as stopping all sound of the app would), positions kept.
    static void stopAll();

    static void volumeContril(std::uint32_t soundID, double newVolume);
    // The maximum volume; -1 without a slot.
    static double getVolume(std::uint32_t soundID);
    static bool getStatuse_pause(std::uint32_t soundID);
    static double getPlayedPrecent(std::uint32_t soundID);
    static double getMusicTime(std::uint32_t soundID);
    static double getLoadedSoundPrecent(std::uint32_t soundID);
    static std::shared_ptr<rt::SoundChannel> getSoundChannle(std::uint32_t soundID);
    static std::string getMusicTarget(std::uint32_t soundID);
    // Raw stereo samples as 32-bit floats, left then right, length / 1000 × 44100 frames.
    static void getExtractedData(std::uint32_t soundID, std::vector<std::uint8_t>& bytes);

    static void deactiveAll();
    static void activateAll();
    static SoundEventDispatcher& eventsDispatch();

private:
    struct Slot;
    struct StopOptions {
        bool keepPaused = false;
        bool leaveChannelPlaying = false;
    };
    struct State {
        bool isSetUp = false;
        rt::Stage* stage = nullptr;
        bool dicativeAllOnBackGround = false;
        bool appActive = true;
        bool deactiveAllInForce = false;
        std::vector<std::shared_ptr<Slot>> slots;
        // Channels let go while they still play, or just ended; kept until they are done.
        std::vector<std::shared_ptr<rt::SoundChannel>> detached;
        std::shared_ptr<SoundEventDispatcher> dispatcher = std::make_shared<SoundEventDispatcher>();
        rt::SubscriptionBag subscriptions;
    };
    static State& state();
    static std::shared_ptr<Slot> find(std::uint32_t soundID);
    static void tick();
    static void fade(Slot& slot);
    static void start(std::shared_ptr<Slot> const& slot, double startVolume = 0);
    static void openChannel(std::shared_ptr<Slot> const& slot);
    static void stop(Slot& slot, StopOptions options);
    static void soundEnded(std::shared_ptr<Slot> const& slot);
    static void soundLoaded(std::shared_ptr<Slot> const& slot, std::shared_ptr<rt::DecodedSound const> sound);
    static void appActivated();
    static void appDeactivated();
    static void send(std::string_view type, Slot const& slot);
};

}
