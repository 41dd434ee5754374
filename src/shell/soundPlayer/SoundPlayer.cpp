/*
 * Plays sounds by number, with fades driven by a timer. addSound creates a Slot and starts its
 * load; play and pause set flags, or act at once when told to skip the fade, and each tick moves
 * the volumes, starts what should sound and stops what has faded out. Notices go through send to
 * the stage and to the player's own dispatcher. setUp must run first, since it keeps the stage and
 * starts the timer, and addSound does nothing before it. Listeners run inside these calls and may
 * add or remove sounds, so the loops that send notices walk a copy of the slot list.
 */
#include "src/shell/soundPlayer/SoundPlayer.h"

#include "src/host/AppContext.h"
#include "src/persian/URLCorrector.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/SoundSystem.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

namespace {

    // Fades move in steps of 0.1; rounding keeps ten steps exactly one full fade.
    double settled(double volume) { return std::round(volume * 1e6) / 1e6; }

    rt::SoundSystem& sounds() { return AppContext::current().device().sound(); }

}

// paused is what the caller wants, stopped is whether the slot is running. With paused false and
// stopped true the slot waits for a tick to start it; with paused true and stopped false it is
// fading out.
struct SoundPlayer::Slot {
    std::string url;
    std::shared_ptr<rt::DecodedSound const> sound;
    rt::Subscription loading;
    // Empty while stopped, and also after a start that came before the sound was loaded.
    std::shared_ptr<rt::SoundChannel> channel;
    rt::Subscription channelEnd;
    // The present fade level; maxVolume is the level it moves to.
    double volume = 0;
    std::uint32_t id = 0;
    double callerID = 0;
    bool silentOnBack = true;
    double maxVolume = 1;
    bool loop = false;
    bool paused = true;
    bool stopped = true;
    // Milliseconds at which the next channel starts, taken from the old channel when the slot
    // stops.
    double position = 0;
    // A share of the length at which a tick ends the sound; 0 sets no such mark.
    double endPosition = 0;
    // Milliseconds, 0 until the sound has loaded.
    double length = 0;
};

SoundPlayer::State& SoundPlayer::state() { return AppContext::current().facadeState<State>(); }

SoundEventDispatcher& SoundPlayer::eventsDispatch() { return *state().dispatcher; }

// Null for an unknown number and also when there is no app context, which lets the calls and
// queries that use it end quietly.
std::shared_ptr<SoundPlayer::Slot> SoundPlayer::find(std::uint32_t soundID)
{
    if (!AppContext::exists())
        return nullptr;
    auto const& slots = state().slots;
    auto found = std::ranges::find_if(slots, [soundID](auto const& slot) { return slot->id == soundID; });
    return found == slots.end() ? nullptr : *found;
}

void SoundPlayer::setUp(rt::Stage& stage, bool dicativeAllOnBackGround, bool handleBackBTNOnAndroid)
{
    auto& kept = state();
    // A second call changes nothing: the first stage and options stay.
    if (kept.isSetUp)
        return;
    kept.isSetUp = true;
    // A plain pointer, so the stage has to live as long as notices are sent.
    kept.stage = &stage;
    kept.dicativeAllOnBackGround = dicativeAllOnBackGround;
    kept.appActive = true;
    auto& lifecycle = AppContext::current().device().lifecycle();
    kept.subscriptions.add(lifecycle.onActivate([] { appActivated(); }));
    kept.subscriptions.add(lifecycle.onDeactivate([] { appDeactivated(); }));
    if (handleBackBTNOnAndroid) {
        // The back key is left to the device, which leaves the app.
        kept.subscriptions.add(stage.addEventListener(rt::EventType::KeyDown, [](rt::Event& event) {
            auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
            if (key && key->keyCode() == rt::KeyCode::Back)
                rt::trace("SoundPlayer: the back key leaves the app");
        }));
    }
    kept.subscriptions.add(AppContext::current().loop().setInterval(timerDelayMs, [] { tick(); }));
    rt::trace("setUp !");
}

void SoundPlayer::addSound(std::string const& TargetURL, std::uint32_t ID, bool Loop, double maxVolume,
    double callerID, bool silentONBackGorund)
{
    if (!state().isSetUp) {
        rt::trace("SoundPlayer: SetUp this Class First");
        return;
    }
    // Keeps the number unique; a sound that is replaced is stopped and announced as paused first.
    removeSound(ID);
    auto slot = std::make_shared<Slot>();
    slot->url = URLCorrector::correct(TargetURL);
    slot->id = ID;
    slot->callerID = callerID;
    slot->silentOnBack = silentONBackGorund;
    slot->loop = Loop;
    slot->volume = slot->maxVolume = maxVolume;
    // The weak handle keeps a late result from reviving a slot that was removed meanwhile.
    slot->loading = sounds().load(slot->url, [weak = std::weak_ptr<Slot>(slot)](auto outcome) {
        auto alive = weak.lock();
        if (!alive)
            return;
        if (outcome)
            soundLoaded(alive, outcome.value());
        else
            rt::trace("Sound error : " + outcome.error());
    });
    state().slots.push_back(std::move(slot));
}

void SoundPlayer::soundLoaded(
    std::shared_ptr<Slot> const& slot, std::shared_ptr<rt::DecodedSound const> sound)
{
    slot->sound = std::move(sound);
    slot->length = slot->sound->durationMs();
    // play may have come before the load was done. If a tick has already started the slot, it runs
    // without a channel and gets one here; otherwise it starts now.
    if (!slot->paused) {
        if (slot->stopped)
            start(slot);
        else if (!slot->channel)
            openChannel(slot);
    }
    send(SoundPlayerEvent::LOADED, *slot);
}

void SoundPlayer::play(std::uint32_t soundID, SoundPlayOptions options)
{
    auto slot = find(soundID);
    if (!slot)
        return;
    // Stopping comes first, because stop writes the old channel's position into the slot and would
    // overwrite the new one. newPosition is a share: 0.25 of 8000 ms starts at 2000 ms, while
    // before loading the length of 0 always gives 0.
    if (options.resetPosition) {
        stop(*slot, { .leaveChannelPlaying = options.doNotStopLastPlayedSound });
        slot->position = std::clamp(options.newPosition * slot->length, 0.0, slot->length);
    }
    // Has to follow stop, which sets paused. Without withOutFadeIn, a stopped slot is started by a
    // later tick.
    slot->paused = false;
    slot->endPosition = options.endAtPosition;
    if (options.withOutFadeIn)
        start(slot, slot->maxVolume);
    send(SoundPlayerEvent::PLAYED, *slot);
}

// Without withOutFadeOut only the flag is set; the ticks then lower the volume and stop the
// channel at 0.
void SoundPlayer::pause(std::uint32_t soundID, bool withOutFadeOut)
{
    auto slot = find(soundID);
    if (!slot)
        return;
    slot->paused = true;
    if (withOutFadeOut)
        stop(*slot, {});
    send(SoundPlayerEvent::PAUSED, *slot);
}

void SoundPlayer::removeSound(std::uint32_t soundID)
{
    auto slot = find(soundID);
    if (!slot)
        return;
    // Stops the channel and sends its notices while the slot can still be found. The local handle
    // keeps the slot alive through the erase.
    pause(soundID, true);
    slot->loading.cancel();
    std::erase(state().slots, slot);
}

void SoundPlayer::stopAll()
{
    if (!AppContext::exists())
        return;
    for (auto const& slot : std::vector(state().slots))
        stop(*slot, {});
}

void SoundPlayer::tick()
{
    auto& kept = state();
    // detached keeps channels alive that play out on their own or have just ended; those no longer
    // playing are dropped here.
    std::erase_if(kept.detached, [](auto const& channel) { return !channel->isPlaying(); });
    for (auto const& slot : std::vector(kept.slots))
        fade(*slot);
}

// Moves one slot a single step: down while it is paused or silenced by the background, otherwise
// towards maxVolume.
void SoundPlayer::fade(Slot& slot)
{
    auto& kept = state();
    double volume = slot.volume;
    bool silentNow = !kept.appActive && slot.silentOnBack;
    if (slot.paused || silentNow) {
        if (volume > 0) {
            slot.volume = std::max(0.0, settled(volume - volSpeed));
            if (slot.channel)
                slot.channel->setVolume(slot.volume);
        }
        // A sound silenced by the background keeps paused false, so the first tick after the app
        // is active again starts it from the stored position.
        if (slot.volume <= 0)
            stop(slot, { .keepPaused = silentNow && !slot.paused });
        return;
    }
    // start needs the shared handle, and this function has only a reference; a slot no longer in
    // the list yields none.
    auto shared = find(slot.id);
    if (slot.stopped && shared)
        start(shared);
    // The limit catches uneven ends: from 0.8 with a maximum of 0.85, a step of 0.1 stops at 0.85.
    if (slot.volume < slot.maxVolume)
        slot.volume = std::min(slot.maxVolume, settled(slot.volume + volSpeed));
    else if (slot.volume > slot.maxVolume)
        slot.volume = std::max(0.0, settled(slot.volume - volSpeed));
    if (slot.channel)
        slot.channel->setVolume(slot.volume);
    // Checked on ticks, so the sound can run slightly past the mark. With endPosition 0.5 and 8000
    // ms, the first tick at or after 4000 ms ends it, and the stop and pause notices go out before
    // this one.
    if (slot.endPosition > 0 && getPlayedPrecent(slot.id) >= slot.endPosition) {
        pause(slot.id, true);
        send(SoundPlayerEvent::WORD_COMPLETED, slot);
    }
}

// Does nothing for a slot that is already running. stopped turns false even when the sound is not
// loaded yet; openChannel then returns early and soundLoaded opens the channel later.
void SoundPlayer::start(std::shared_ptr<Slot> const& slot, double startVolume)
{
    if (!slot->stopped)
        return;
    slot->paused = false;
    slot->stopped = false;
    slot->volume = std::min(slot->maxVolume, startVolume);
    openChannel(slot);
    send(SoundPlayerEvent::PLAYED, *slot);
}

void SoundPlayer::openChannel(std::shared_ptr<Slot> const& slot)
{
    if (!slot->sound)
        return;
    slot->channel = sounds().play(slot->sound, { .startMs = slot->position, .volume = slot->volume });
    slot->channelEnd
        = slot->channel->onComplete([weak = std::weak_ptr<Slot>(slot), ended = slot->channel.get()] {
              auto alive = weak.lock();
              // The end of an earlier channel must not end the one that has replaced it.
              if (alive && alive->channel.get() == ended)
                  soundEnded(alive);
          });
}

// Halts the slot and remembers where it was. Setting paused keeps the ticks from starting it
// again; keepPaused leaves the flag alone so that they can.
void SoundPlayer::stop(Slot& slot, StopOptions options)
{
    if (slot.stopped)
        return;
    if (!options.keepPaused)
        slot.paused = true;
    slot.stopped = true;
    if (slot.channel) {
        // Read before the channel is let go; a later start resumes from here. With
        // leaveChannelPlaying, detached holds the channel while it plays out.
        slot.position = slot.channel->position();
        if (options.leaveChannelPlaying)
            state().detached.push_back(slot.channel);
        else
            slot.channel->stop();
    }
    slot.channel.reset();
    slot.channelEnd.cancel();
    send(SoundPlayerEvent::STOPED, slot);
}

void SoundPlayer::soundEnded(std::shared_ptr<Slot> const& slot)
{
    // The channel is sending its end: it lives on until the next tick.
    state().detached.push_back(std::move(slot->channel));
    slot->channel.reset();
    // Read before the flag is overwritten: a loop that was fading out must end and not begin
    // again.
    bool wasPaused = slot->paused;
    slot->paused = true;
    slot->stopped = true;
    if (slot->loop && !wasPaused) {
        // start acts on stopped slots only, hence the flags set above. Passing the present volume
        // repeats the loop without a new fade-in.
        slot->position = 0;
        start(slot, slot->volume);
        return;
    }
    // Makes getPlayedPrecent report 1 for a sound that has played through.
    slot->position = slot->length;
    send(SoundPlayerEvent::STOPED, *slot);
}

// Sets the target level and leaves the change to the ticks. clamp would let a NaN through, so that
// is turned into 0.
void SoundPlayer::volumeContril(std::uint32_t soundID, double newVolume)
{
    if (auto slot = find(soundID))
        slot->maxVolume = std::isnan(newVolume) ? 0 : std::clamp(newVolume, 0.0, 1.0);
}

// Reports the target level, not the present fade level, and -1 for an unknown sound.
double SoundPlayer::getVolume(std::uint32_t soundID)
{
    auto slot = find(soundID);
    return slot ? slot->maxVolume : -1;
}

bool SoundPlayer::getStatuse_pause(std::uint32_t soundID)
{
    auto slot = find(soundID);
    // An unknown sound counts as paused.
    return !slot || slot->paused;
}

double SoundPlayer::getPlayedPrecent(std::uint32_t soundID)
{
    auto slot = find(soundID);
    if (!slot || slot->length <= 0)
        return 0;
    // A slot without a channel answers from its stored position. The result is a share, so 2000 of
    // 8000 ms gives 0.25.
    double position = slot->stopped || !slot->channel ? slot->position : slot->channel->position();
    return position / slot->length;
}

double SoundPlayer::getMusicTime(std::uint32_t soundID)
{
    auto slot = find(soundID);
    return slot ? slot->length : 0;
}

double SoundPlayer::getLoadedSoundPrecent(std::uint32_t soundID)
{
    // Sounds are read whole: nothing is reported until all of it is there.
    auto slot = find(soundID);
    return slot && slot->sound ? 1 : 0;
}

std::shared_ptr<rt::SoundChannel> SoundPlayer::getSoundChannle(std::uint32_t soundID)
{
    // Null also while the slot is stopped or not loaded. Each start opens a new channel, so a
    // result kept from before may no longer belong to the slot.
    auto slot = find(soundID);
    return slot ? slot->channel : nullptr;
}

std::string SoundPlayer::getMusicTarget(std::uint32_t soundID)
{
    auto slot = find(soundID);
    return slot ? slot->url : std::string();
}

void SoundPlayer::getExtractedData(std::uint32_t soundID, std::vector<std::uint8_t>& bytes)
{
    // Cleared first, so an unknown or unloaded sound leaves the caller with an empty list.
    bytes.clear();
    auto slot = find(soundID);
    if (!slot || !slot->sound)
        return;
    auto const& samples = slot->sound->samples;
    // The smaller of the stored frames and those that fit the length, which keeps the loop within
    // the decoded frames.
    auto frames = std::min(
        slot->sound->frames(), static_cast<std::size_t>(slot->length / 1000 * rt::DecodedSound::sampleRate));
    bytes.resize(frames * rt::DecodedSound::channels * sizeof(float));
    for (std::size_t i = 0; i < frames * rt::DecodedSound::channels; ++i) {
        // Scales -32768 to -1 and 16384 to 0.5. memcpy then writes the float's bytes without
        // asking for an aligned target.
        float sample = static_cast<float>(samples[i]) / 32768.0f;
        std::memcpy(bytes.data() + i * sizeof(float), &sample, sizeof(float));
    }
}

// Mutes without stopping, so positions run on. The flag keeps appActivated from bringing the
// volume back.
void SoundPlayer::deactiveAll()
{
    state().deactiveAllInForce = true;
    sounds().setGlobalVolume(0);
}

void SoundPlayer::activateAll()
{
    state().deactiveAllInForce = false;
    sounds().setGlobalVolume(1);
}

void SoundPlayer::appDeactivated()
{
    auto& kept = state();
    // With the option off, appActive stays true and fade does not treat a slot as silenced.
    if (!kept.dicativeAllOnBackGround)
        return;
    kept.appActive = false;
    // Mutes everything at once. Slots with silentOnBack are also faded and stopped by the ticks,
    // while the others play on unheard.
    sounds().setGlobalVolume(0);
}

void SoundPlayer::appActivated()
{
    auto& kept = state();
    kept.appActive = true;
    if (kept.dicativeAllOnBackGround && !kept.deactiveAllInForce)
        sounds().setGlobalVolume(1);
}

void SoundPlayer::send(std::string_view type, Slot const& slot)
{
    auto& kept = state();
    if (kept.stage)
        kept.stage->dispatchEvent(SoundPlayerEvent(type, slot.id, slot.callerID));
    kept.dispatcher->dispatchEvent(SoundPlayerEvent(type, slot.id, slot.callerID));
}

}
