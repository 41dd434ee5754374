#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/device/VideoStream.h"
#include "platform/device/VideoSurface.h"
#include "platform/display/MovieClip.h"

#include <cmath>
#include <memory>
#include <string>

namespace app {

// The drawn video player: play and sound buttons, a seek bar with its knob, and the picture
// fitted into the background. The stream and the current player are the class's; the newest
// player takes the stream over. It keeps the device awake while it plays.
class myVideoPlayer : public rt::MovieClip {
public:
    myVideoPlayer();
    ~myVideoPlayer() override;

    // The registry's factory: the new player becomes the current one.
    static std::shared_ptr<rt::Object> create();

    // Plays a target that is an existing file of the app's folders; otherwise a trace line.
    static void playeMyVideo(std::string const& target);
    // Closes the stream; false when there is none.
    static bool close();
    static std::shared_ptr<myVideoPlayer> current();
    static std::shared_ptr<rt::VideoStream> stream();
    static std::shared_ptr<rt::VideoSurface> surface();
    static double duration();

    void setup();
    bool isPlaying() const;
    bool isMuted() const;

private:
    void createStream();
    void onMetadata(rt::VideoMetadata const& metadata);
    void togglePlay();
    void toggleSound();
    void frameTick();
    void placeKnob(double time);
    void leaveStage();

    std::shared_ptr<rt::MovieClip> m_back;
    std::shared_ptr<rt::MovieClip> m_play;
    std::shared_ptr<rt::MovieClip> m_sound;
    std::shared_ptr<rt::DisplayObject> m_seekLine;
    std::shared_ptr<rt::DisplayObject> m_seek;
    bool m_seeking = false;
    double m_lastPointerX = NAN;
    rt::SubscriptionBag m_stageListeners;
    rt::SubscriptionBag m_listeners;
};

}
