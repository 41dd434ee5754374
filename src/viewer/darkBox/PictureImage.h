#pragma once

#include "src/viewer/darkBox/DefaultImage.h"
#include "src/viewer/support/PictureLoader.h"

#include "platform/display/Sprite.h"

#include <memory>

namespace app {

// What the flat, panorama and sphere panes share: a new container for every picture, the
// picture loaded as an image only, the container zoomable in the pane's area once it shows.
class PictureImage : public DefaultImage {
public:
    void show(std::string const& target = "") override;
    void hide() override;

    std::shared_ptr<rt::Sprite> const& container() const { return m_container; }

protected:
    virtual void placePicture(std::shared_ptr<rt::BitmapData> const& picture) = 0;
    virtual void makeContainer();

    std::shared_ptr<rt::Sprite> m_container;

private:
    PictureLoader m_loader;
};

}
