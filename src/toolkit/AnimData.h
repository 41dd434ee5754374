#pragma once

#include "src/toolkit/support/FadeCallback.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/MovieClip.h"

#include <memory>

namespace app {

// Fades clips in and out over their frame ticks with an end callback, and plays a clip's
// frames backwards or forwards one per tick. A clip has at most one fade; a newer one drops
// the older without calling it back, and so does the clip's leaving the display tree.
class AnimData {
public:
    static constexpr double defaultAlphaV = 0.05;

    AnimData() = delete;

    // By |fadeTime| per tick, or by alphaV when it is 0, from the clip's present alpha.
    static void fadeIn(
        std::shared_ptr<rt::DisplayObject> const& Target, FadeCallback afterFunc = {}, double fadeTime = 0);
    static void fadeOut(
        std::shared_ptr<rt::DisplayObject> const& Target, FadeCallback afterFunc = {}, double fadeTime = 0);
    // Drop the clip's fade without calling back; the alpha stays where it is.
    static void cansel(rt::DisplayObject const& target);
    static void deleteDataAbout(rt::DisplayObject const& target);
    static void rewind(std::shared_ptr<rt::MovieClip> const& target);
    static void forward(std::shared_ptr<rt::MovieClip> const& target);

    static double alphaV();
    static void setAlphaV(double step);
    static bool isFading(rt::DisplayObject const& target);
    static bool isPlaying(rt::MovieClip const& target);
};

}
