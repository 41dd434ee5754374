#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"

#include <memory>

namespace app {

// Shows one state of the editor's history (the entry itself, shared), smoothed, fitted into
// the image area with one scale (small pictures grow, large ones shrink) and centred.
class PhotoPrevew : public rt::Sprite {
public:
    PhotoPrevew(std::shared_ptr<rt::BitmapData> picture, rt::Rectangle imageArea);

    // Fades out, then leaves the display tree.
    void killMe();
    rt::Rectangle imageRect() const { return m_imageRectangle; }
    double scale() const { return m_scale; }
    std::shared_ptr<rt::BitmapData> const& picture() const { return m_picture; }
    // The picture under the area (in the editor's space), at the picture's own resolution;
    // what lies outside the picture stays transparent. The area becomes picture pixels.
    // Null when the cut is under one pixel or larger than a bitmap can be.
    std::shared_ptr<rt::BitmapData> crop(rt::Rectangle& area) const;

private:
    std::shared_ptr<rt::BitmapData> m_picture;
    std::shared_ptr<rt::Bitmap> m_bitmap;
    rt::Rectangle m_imageRectangle;
    double m_scale = 1;
};

}
