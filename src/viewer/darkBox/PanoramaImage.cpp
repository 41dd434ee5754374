/*
 * Puts the picture into a draggable clip inside the pane's container and moves that clip with the
 * finger. A press records the pointer and the clip's position, and each frame tick derives the new
 * position from those two values, so no error builds up during a drag.
 */
#include "src/viewer/darkBox/PanoramaImage.h"

#include "platform/core/EventType.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"

#include <algorithm>

namespace app {

void PanoramaImage::makeContainer()
{
    PictureImage::makeContainer();
    // The old clip's listeners go before the new clip exists, and a drag begun on the old picture
    // must not carry over.
    m_dragListeners.clear();
    m_dragging = false;
    m_draggable = std::make_shared<rt::Sprite>();
    m_container->addChild(m_draggable);
    // The listeners live in the draggable clip's list and are cancelled with the next picture.
    m_dragListeners += m_draggable->addEventListener(rt::EventType::MouseDown, [this](rt::Event&) {
        m_dragging = true;
        m_pressX = pointerPosition().x;
        m_startX = m_draggable->x();
    });
    m_dragListeners
        += m_draggable->addEventListener(rt::EventType::MouseUp, [this](rt::Event&) { m_dragging = false; });
    m_dragListeners
        += m_draggable->addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { drag(); });
}

void PanoramaImage::placePicture(std::shared_ptr<rt::BitmapData> const& picture)
{
    auto bitmap = std::make_shared<rt::Bitmap>(picture, true);
    double scale = rect.height / picture->height();
    bitmap->setScaleX(scale);
    bitmap->setScaleY(scale);
    m_draggable->addChild(bitmap);
}

void PanoramaImage::drag()
{
    if (!m_dragging)
        return;
    // A release outside the clip may not reach its MouseUp listener, so the pointer state is
    // checked as well.
    if (!stage() || !stage()->input().isPointerDown()) {
        m_dragging = false;
        return;
    }
    // A clip 1000 wide in an area of 400 gives left -600, so x stays within -600 and 0. For a clip
    // 300 wide left is 100, min() turns it into 0, and the clip stays at 0.
    double left = rect.width - m_draggable->width();
    double x = m_startX + pointerPosition().x - m_pressX;
    m_draggable->setX(std::clamp(x, std::min(left, 0.0), 0.0));
    m_draggable->setY(0);
}

}
