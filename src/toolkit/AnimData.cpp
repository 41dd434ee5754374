/*
 * Runs fades and frame playback from the clips' own EnterFrame events. Each running fade or
 * playback is an entry in lists kept with the current app context, and the entry holds the
 * subscriptions that drive it, so erasing it is how the work is stopped. Starting anew on a clip
 * first erases its older entry of the same kind; a fade and a playback can run on one clip
 * together.
 */
#include "src/toolkit/AnimData.h"

#include "src/host/AppContext.h"

#include "platform/core/EventType.h"
#include "platform/core/Subscription.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

namespace {

    // Owns its clip, so the clip lives at least as long as its fade. The step is signed: above 0
    // fades in, below 0 fades out.
    struct Fade {
        std::shared_ptr<rt::DisplayObject> clip;
        FadeCallback callback;
        double step;
        rt::Subscription tick;
        rt::Subscription removed;
    };

    // Holds its clip weakly, so playback does not keep a clip alive; entries of clips that are
    // gone are cleared by the next stopPlayers.
    struct Player {
        std::weak_ptr<rt::MovieClip> clip;
        rt::Subscription tick;
    };

    struct AnimDataState {
        std::vector<Fade> fades;
        std::vector<Player> players;
        double alphaV = AnimData::defaultAlphaV;
    };

    AnimDataState& state() { return AppContext::current().facadeState<AnimDataState>(); }

    auto fadeOf(rt::DisplayObject const& clip)
    {
        auto& fades = state().fades;
        return std::find_if(
            fades.begin(), fades.end(), [&clip](Fade const& fade) { return fade.clip.get() == &clip; });
    }

    void drop(rt::DisplayObject const& clip)
    {
        if (auto fade = fadeOf(clip); fade != state().fades.end())
            state().fades.erase(fade);
    }

    // Moves the alpha by one step and ends the fade at its limit. From 0.9 with a step of 0.05,
    // the first tick gives 0.95 and goes on; the second gives about 1, sets exactly 1 and calls
    // back.
    void tick(rt::DisplayObject* clip)
    {
        auto fade = fadeOf(*clip);
        if (fade == state().fades.end())
            return;
        clip->setAlpha(clip->alpha() + fade->step);
        bool fadingIn = fade->step > 0;
        // Sums of steps miss 1 and 0 by rounding; what is that close has arrived.
        constexpr double arrived = 1e-9;
        if (fadingIn ? clip->alpha() < 1 - arrived : clip->alpha() > arrived)
            return;
        clip->setAlpha(fadingIn ? 1 : 0);
        // The clip and callback are taken out before the entry is erased, as erasing destroys them
        // there. The callback runs last, so it finds no old fade and may start a new one on the
        // same clip.
        std::shared_ptr<rt::DisplayObject> faded = fade->clip;
        FadeCallback callback = std::move(fade->callback);
        state().fades.erase(fade);
        callback(faded);
    }

    void start(std::shared_ptr<rt::DisplayObject> const& clip, FadeCallback callback, double step)
    {
        // A step of 0 would never reach an end. It comes up when both fadeTime and alphaV are 0; a
        // fade already running is then left alone and the new callback is not called.
        if (!clip || step == 0)
            return;
        drop(*clip);
        // The listeners sit on the clip itself, so they capture a plain pointer; a shared one
        // would let the clip keep itself alive.
        rt::DisplayObject* object = clip.get();
        Fade fade { clip, std::move(callback), step, {}, {} };
        fade.tick = clip->addEventListener(rt::EventType::EnterFrame, [object](rt::Event&) { tick(object); });
        fade.removed = clip->addEventListener(
            rt::EventType::RemovedFromStage, [object](rt::Event&) { drop(*object); });
        state().fades.push_back(std::move(fade));
    }

    // The sign of fadeTime is dropped here, as fadeIn and fadeOut set the direction themselves.
    double stepOf(double fadeTime) { return fadeTime == 0 ? state().alphaV : std::abs(fadeTime); }

    void stopPlayers(rt::MovieClip const& clip)
    {
        std::erase_if(state().players, [&clip](Player const& player) {
            auto playing = player.clip.lock();
            return !playing || playing.get() == &clip;
        });
    }

    // A player unhooks itself once the clip shows the frame it goes to.
    void play(std::shared_ptr<rt::MovieClip> const& target, int direction)
    {
        if (!target)
            return;
        stopPlayers(*target);
        rt::MovieClip* clip = target.get();
        Player player { target, {} };
        player.tick = target->addEventListener(rt::EventType::EnterFrame, [clip, direction](rt::Event&) {
            if (direction < 0)
                clip->prevFrame();
            else
                clip->nextFrame();
            // Tested after the move, so a clip already on its end frame finishes on the first
            // tick: rewinding from 3 shows 2, then 1, and stops.
            if (clip->currentFrame() == (direction < 0 ? 1 : clip->totalFrames()))
                stopPlayers(*clip);
        });
        state().players.push_back(std::move(player));
    }

}

void AnimData::fadeIn(
    std::shared_ptr<rt::DisplayObject> const& Target, FadeCallback afterFunc, double fadeTime)
{
    start(Target, std::move(afterFunc), stepOf(fadeTime));
}

void AnimData::fadeOut(
    std::shared_ptr<rt::DisplayObject> const& Target, FadeCallback afterFunc, double fadeTime)
{
    start(Target, std::move(afterFunc), -stepOf(fadeTime));
}

void AnimData::cansel(rt::DisplayObject const& target) { drop(target); }

void AnimData::deleteDataAbout(rt::DisplayObject const& target) { drop(target); }

void AnimData::rewind(std::shared_ptr<rt::MovieClip> const& target) { play(target, -1); }

void AnimData::forward(std::shared_ptr<rt::MovieClip> const& target) { play(target, 1); }

double AnimData::alphaV() { return state().alphaV; }

void AnimData::setAlphaV(double step) { state().alphaV = step; }

bool AnimData::isFading(rt::DisplayObject const& target) { return fadeOf(target) != state().fades.end(); }

bool AnimData::isPlaying(rt::MovieClip const& target)
{
    auto const& players = state().players;
    // A clip that is gone locks to null, which never equals the target's address.
    return std::any_of(players.begin(), players.end(),
        [&target](Player const& player) { return player.clip.lock().get() == &target; });
}

}
