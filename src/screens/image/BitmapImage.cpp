/*
 * Keeps the caller's bitmap and the area to fill, and puts a picture sized for that area above the
 * clip's drawing. The picture appears at once if the clip is on stage, else when it gets there.
 * Each showing starts again from the kept bitmap, so repeated showings never resize an already
 * resized picture.
 */
#include "src/screens/image/BitmapImage.h"

#include "src/toolkit/AnimData.h"
#include "src/toolkit/BitmapEffects.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/display/Bitmap.h"

namespace app {

BitmapImage::BitmapImage()
{
    m_subscriptions.add(addEventListener(rt::EventType::AddedToStage, [this](rt::Event& event) {
        if (event.target() == this && m_bitmap)
            showImage();
    }));
}

BitmapImage::~BitmapImage() = default;

// A null bitmap returns before anything changes, so an earlier picture and its area stay in force.
void BitmapImage::setup(std::shared_ptr<rt::BitmapData> Bitmapdata_p, BitmapImageArea area)
{
    // 1.
    if (!Bitmapdata_p) {
        rt::trace("BitmapImage: no bitmap to show");
        return;
    }
    // 2. The area is measured before a picture of this clip is part of the drawn size.
    removeShown();
    m_loadInThisArea = area.LoadInThisArea_p;
    m_keepImageRatio = area.keepImageRatio_p;
    // A zero side takes the clip's own size: ImageW 0 on a clip drawn 200 wide gives 200.
    m_H = area.ImageH != 0 ? area.ImageH : height();
    m_W = area.ImageW != 0 ? area.ImageW : width();
    if (area.ImageX != 0)
        setX(area.ImageX);
    if (area.ImageY != 0)
        setY(area.ImageY);
    // 3.
    m_bitmap = std::move(Bitmapdata_p);
    if (isOnStage())
        showImage();
}

std::shared_ptr<rt::BitmapData> BitmapImage::shownBitmap() const
{
    return m_holder ? m_holder->bitmapData() : nullptr;
}

void BitmapImage::showImage()
{
    // 4.
    removeShown();
    auto shown = m_bitmap;
    if (m_W != 0 && m_H != 0) {
        shown = BitmapEffects::changeSize(
            *m_bitmap, m_W, m_H, { .keepRatio = m_keepImageRatio, .keepAllImageInFrame = m_loadInThisArea });
        // When resizing yields nothing, the bitmap is shown at its own size.
        if (!shown)
            shown = m_bitmap;
    }
    // 5.
    m_holder = std::make_shared<rt::Bitmap>(std::move(shown), true);
    addChild(m_holder);
    if (acitvateAnimation) {
        setAlpha(0);
        AnimData::fadeIn(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    }
    dispatchEvent(rt::Event(rt::EventType::Complete));
}

void BitmapImage::removeShown()
{
    if (!m_holder)
        return;
    removeChild(*m_holder);
    m_holder.reset();
}

}
