/*
 * Shows each video in a newly created player clip, scaled to fit the pane and centred. show()
 * swaps the clip and starts playback through a static call on myVideoPlayer; hide() closes
 * playback and takes the clip away when close() reports true.
 */
#include "src/viewer/darkBox/VideoImage.h"

#include "src/shell/support/ShellArtwork.h"
#include "src/toolkit/Obj.h"
#include "src/viewer/videoPlayer/myVideoPlayer.h"

#include "platform/core/Trace.h"

#include <algorithm>

namespace app {

namespace {

    constexpr char const* playerClass = "videoPlayer.myVideoPlayer";

}

VideoImage::VideoImage()
    : m_player(Obj::findThisClass<myVideoPlayer>(this))
{
}

void VideoImage::show(std::string const& target)
{
    DefaultImage::show(target);
    // The clip may have another parent or none by now, and removeChild() is meant for the pane's
    // own children.
    if (m_player && m_player->parent() == this)
        removeChild(*m_player);
    // Placed from its drawing, so that the new player has its parts.
    m_player = std::dynamic_pointer_cast<rt::DisplayObject>(ShellArtwork::create(playerClass));
    if (!m_player) {
        rt::trace("VideoImage: no video player class");
        return;
    }
    addChild(m_player);
    m_player->setScaleX(1);
    m_player->setScaleY(1);
    // Measured at scale 1, so that the factor below is relative to the clip's natural size.
    auto size = m_player->boundsInParent();
    // An empty drawing would make the divisions below run into zero.
    if (size.width > 0 && size.height > 0) {
        double scale = std::min(rect.width / size.width, rect.height / size.height);
        m_player->setScaleX(scale);
        m_player->setScaleY(scale);
        // The drawing need not start at the clip's origin, so its scaled offset is taken off. In a
        // 400 by 300 area, bounds of 200 by 100 starting at x -10 give scale 2 and x 20.
        m_player->setX((rect.width - size.width * scale) / 2 - size.x * scale);
        m_player->setY((rect.height - size.height * scale) / 2 - size.y * scale);
    }
    myVideoPlayer::playeMyVideo(target);
}

void VideoImage::hide()
{
    DefaultImage::hide();
    // Nothing played yet: the clip stays until the next show removes it.
    if (!myVideoPlayer::close())
        return;
    if (m_player && m_player->parent() == this)
        removeChild(*m_player);
}

}
