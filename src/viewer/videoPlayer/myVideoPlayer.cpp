/*
 * Plays one video from the app's folders at a time, with play, sound and seek controls. The
 * stream, its surface and the target live in a state shared through the app context, while a
 * player object holds the controls; stream callbacks reach the latest player through a weak
 * reference. playeMyVideo opens the stream, its metadata then sizes the surface and reveals the
 * controls, and the frame tick moves the knob or seeks. The frames of the play and sound clips are
 * the state itself: frame 2 means playing or muted.
 */
#include "src/viewer/videoPlayer/myVideoPlayer.h"

#include "src/host/AppContext.h"
#include "src/toolkit/Obj.h"
#include "src/viewer/support/LocalFiles.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Stage.h"
#include "platform/io/FileRoots.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

    // The player is held weakly so that this state does not keep it alive; the stream and surface
    // are owned here.
    struct State {
        std::weak_ptr<myVideoPlayer> current;
        std::shared_ptr<rt::VideoStream> stream;
        std::shared_ptr<rt::VideoSurface> surface;
        std::string target;
        double duration = 0;
        rt::SubscriptionBag streamListeners;
    };

    State& state() { return AppContext::current().facadeState<State>(); }

    // Follows playback: on when a stream starts or resumes, off when it is paused or closed.
    void setAwake(bool awake)
    {
        AppContext::current().device().lifecycle().setIdleMode(
            awake ? rt::IdleMode::KeepAwake : rt::IdleMode::Normal);
    }

}

myVideoPlayer::myVideoPlayer()
    : m_back(Obj::get<rt::MovieClip>("back_mc", this))
    , m_play(Obj::get<rt::MovieClip>("play_mc", this))
    , m_sound(Obj::get<rt::MovieClip>("sound_mc", this))
    , m_seekLine(Obj::get("seek_line_mc", this))
    , m_seek(Obj::get("seek_mc", this))
{
    if (m_play)
        m_play->gotoAndStop(1);
    if (m_sound)
        m_sound->gotoAndStop(1);
    // The controls stay hidden until the metadata brings the duration and picture size they depend
    // on.
    for (auto const& part : { m_seekLine, m_seek, std::shared_ptr<rt::DisplayObject>(m_play),
             std::shared_ptr<rt::DisplayObject>(m_sound) })
        if (part)
            part->setVisible(false);
    auto startSeeking = [this](rt::Event&) { m_seeking = true; };
    if (m_seek)
        m_listeners += m_seek->addEventListener(rt::EventType::MouseDown, startSeeking);
    if (m_seekLine)
        m_listeners += m_seekLine->addEventListener(rt::EventType::MouseDown, startSeeking);
    // A press on the background toggles playback just like the play button.
    for (auto const& toggle : { m_play, m_back })
        if (toggle)
            m_listeners
                += toggle->addEventListener(rt::EventType::MouseDown, [this](rt::Event&) { togglePlay(); });
    if (m_sound)
        m_listeners
            += m_sound->addEventListener(rt::EventType::MouseDown, [this](rt::Event&) { toggleSound(); });
    m_listeners += addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { frameTick(); });
    m_listeners += addEventListener(rt::EventType::AddedToStage, [this](rt::Event& event) {
        if (event.target() != this || !stage())
            return;
        m_stageListeners.clear();
        // Listening on the stage ends seeking even when the finger is lifted away from the seek
        // line.
        m_stageListeners
            += stage()->addEventListener(rt::EventType::MouseUp, [this](rt::Event&) { m_seeking = false; });
    });
    m_listeners += addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == this)
            leaveStage();
    });
}

myVideoPlayer::~myVideoPlayer() = default;

std::shared_ptr<rt::Object> myVideoPlayer::create()
{
    auto player = std::make_shared<myVideoPlayer>();
    // The newest player takes over as current. One built without create would not be found by the
    // static functions.
    state().current = player;
    return player;
}

std::shared_ptr<myVideoPlayer> myVideoPlayer::current() { return state().current.lock(); }
std::shared_ptr<rt::VideoStream> myVideoPlayer::stream() { return state().stream; }
std::shared_ptr<rt::VideoSurface> myVideoPlayer::surface() { return state().surface; }
double myVideoPlayer::duration() { return state().duration; }
bool myVideoPlayer::isPlaying() const { return m_play && m_play->currentFrame() == 2; }
bool myVideoPlayer::isMuted() const { return m_sound && m_sound->currentFrame() == 2; }

// The target is remembered even when it is refused. Playback needs an existing regular file in the
// app's folders and a living current player; otherwise a stream already open is left as it is.
void myVideoPlayer::playeMyVideo(std::string const& target)
{
    state().target = target;
    auto player = current();
    if (!LocalFiles::isAppFile(target) || !player) {
        rt::trace("myVideoPlayer: not played, no file of the app's folders:", target);
        return;
    }
    player->setup();
}

// Returns whether there was a stream to close, so calling it again does nothing and gives false.
bool myVideoPlayer::close()
{
    auto& current = state();
    if (!current.stream)
        return false;
    setAwake(false);
    // The listeners go first, so closing the stream cannot call back into the player.
    current.streamListeners.clear();
    current.stream->close();
    current.stream.reset();
    if (current.surface)
        current.surface->detachStream();
    return true;
}

void myVideoPlayer::setup() { createStream(); }

void myVideoPlayer::createStream()
{
    auto& current = state();
    // The old stream is shut before its replacement is stored, and the new listeners are in place
    // before play, so early metadata is not missed.
    close();
    current.stream = AppContext::current().device().createVideoStream();
    current.streamListeners += current.stream->onMetadata([](rt::VideoMetadata const& metadata) {
        if (auto player = myVideoPlayer::current())
            player->onMetadata(metadata);
    });
    current.streamListeners += current.stream->onPlayComplete([] {
        // Without the isPlaying test, a completion arriving while paused would start the video
        // again.
        if (auto player = myVideoPlayer::current(); player && player->isPlaying())
            player->togglePlay();
    });
    if (current.surface && current.surface->parent())
        current.surface->parent()->removeChild(*current.surface);
    // A 1 x 1 placeholder; onMetadata gives the surface its real picture size.
    current.surface = std::make_shared<rt::VideoSurface>(1, 1);
    current.surface->attachStream(current.stream);
    current.surface->setSmoothing(true);
    // Above the background, below the controls.
    addChildAt(current.surface, m_back ? childIndex(*m_back) + 1 : 0);
    if (current.target.empty())
        return;
    setAwake(true);
    auto path = LocalFiles::pathOf(current.target);
    current.stream->play(path ? rt::FileRoots::toFileUrl(*path) : current.target);
}

void myVideoPlayer::onMetadata(rt::VideoMetadata const& metadata)
{
    auto& current = state();
    if (metadata.width <= 0 || metadata.height <= 0 || !m_back || !current.surface)
        return;
    // The black picture has the video's own pixel size, which is the size the scale below is
    // worked out from.
    if (auto picture = rt::BitmapData::create(
            metadata.width, metadata.height, { .transparent = false, .fillColor = 0xFF000000 }))
        current.surface->setBitmapData(picture.value());
    auto area = m_back->boundsInParent();
    // Fits the whole video inside the background: 1920 x 1080 in a 960 x 640 area gives min(0.5,
    // 0.593) = 0.5, so it is drawn 960 x 540 with 50 free above and below.
    double scale = std::min(area.width / metadata.width, area.height / metadata.height);
    current.surface->setScaleX(scale);
    current.surface->setScaleY(scale);
    current.surface->setX(area.x + (area.width - metadata.width * scale) / 2);
    current.surface->setY(area.y + (area.height - metadata.height * scale) / 2);
    current.duration = metadata.durationSeconds;
    for (auto const& part : { m_seekLine, m_seek, std::shared_ptr<rt::DisplayObject>(m_play),
             std::shared_ptr<rt::DisplayObject>(m_sound) })
        if (part)
            part->setVisible(true);
    if (m_play)
        m_play->gotoAndStop(2);
    if (m_sound)
        m_sound->gotoAndStop(1);
    placeKnob(0);
}

void myVideoPlayer::togglePlay()
{
    auto const& stream = state().stream;
    if (!stream || !m_play)
        return;
    if (m_play->currentFrame() == 1) {
        // Resuming within the last two seconds starts over: at 58.5 of 60 seconds, 58 < 58.5 and
        // the stream returns to 0. This also makes the button replay a finished video.
        if (state().duration - 2 < stream->time())
            stream->seek(0);
        setAwake(true);
        stream->resume();
        m_play->gotoAndStop(2);
    } else {
        setAwake(false);
        stream->pause();
        m_play->gotoAndStop(1);
    }
}

void myVideoPlayer::toggleSound()
{
    auto const& stream = state().stream;
    if (!stream || !m_sound)
        return;
    // Frame 1 means the sound is on, so a press there mutes and moves to frame 2.
    bool mute = m_sound->currentFrame() == 1;
    stream->setVolume(mute ? 0 : 1);
    m_sound->gotoAndStop(mute ? 2 : 1);
}

void myVideoPlayer::placeKnob(double time)
{
    // Written as a negated comparison so that a NaN duration is turned away along with zero,
    // before the division below.
    if (!m_seek || !m_seekLine || !(state().duration > 0))
        return;
    // With the line at x 100 and 400 wide, 15 of 60 seconds puts the knob at 200. The clamp keeps
    // it on the line if the time runs past the duration.
    m_seek->setX(m_seekLine->x() + m_seekLine->width() * std::clamp(time / state().duration, 0.0, 1.0));
}

void myVideoPlayer::frameTick()
{
    auto const& stream = state().stream;
    // The stream is shared, so an older player still on the stage must neither follow it nor seek
    // in it.
    if (!stream || !m_seek || !m_seekLine || state().current.lock().get() != this)
        return;
    if (!m_seeking) {
        placeKnob(stream->time());
        return;
    }
    double pointerX = pointerPosition().x;
    // Seeks only when the pointer has moved sideways, so a finger held still does not repeat the
    // same seek on every frame.
    if (pointerX == m_lastPointerX)
        return;
    m_lastPointerX = pointerX;
    double left = m_seekLine->x();
    double right = left + m_seekLine->width();
    m_seek->setX(std::clamp(pointerX, left, right));
    double share = m_seekLine->width() > 0 ? (m_seek->x() - left) / m_seekLine->width() : 0;
    double duration = state().duration;
    // Whole seconds, at most one second before the end. With the line from 100 to 500 and 61
    // seconds, a pointer at 300 gives floor(30.5) = 30, and one at 500 gives min(61, 60) = 60.
    stream->seek(std::min(std::floor(share * duration), duration - 1));
}

void myVideoPlayer::leaveStage()
{
    // Only the current player may close the shared stream; an older one leaving late would
    // otherwise stop its successor's video.
    if (state().current.lock().get() == this)
        close();
    m_stageListeners.clear();
}

}
