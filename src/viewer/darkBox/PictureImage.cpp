#include "src/viewer/darkBox/PictureImage.h"

#include "src/toolkit/myMultiTouch/zoomer2.h"

namespace app {

void PictureImage::makeContainer()
{
    m_container = std::make_shared<rt::Sprite>();
    addChild(m_container);
}

void PictureImage::show(std::string const& target)
{
    // 1. and 2.
    DefaultImage::show(target);
    removeChildren();
    makeContainer();
    // 3. to 5.
    m_loader.load(target, [this](std::shared_ptr<rt::BitmapData> picture) {
        if (!picture)
            return;
        placePicture(picture);
        zoomer2::zoomAct(m_container, rect);
    });
}

void PictureImage::hide()
{
    DefaultImage::hide();
    m_loader.abort();
    // A hidden pane keeps no picture: its memory and its zoom registration go with it.
    removeChildren();
    m_container.reset();
}

}
