#pragma once

#include "src/viewer/darkBox/DefaultImage.h"

#include <memory>

namespace app {

class myVideoPlayer;

// The pane of ".flv" videos: a new video-player clip for each video, fitted into the area.
class VideoImage : public DefaultImage {
public:
    VideoImage();

    void show(std::string const& target = "") override;
    void hide() override;

    std::shared_ptr<rt::DisplayObject> const& player() const { return m_player; }

private:
    std::shared_ptr<rt::DisplayObject> m_player;
};

}
