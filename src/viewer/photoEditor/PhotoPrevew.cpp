/*
 * Shows one picture state fitted and centred in the image area, and cuts pieces from it at the
 * picture's own resolution, using the scale and rectangle fixed at construction.
 */
#include "src/viewer/photoEditor/PhotoPrevew.h"

#include "src/toolkit/AnimData.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/support/Drawing.h"

#include <algorithm>

namespace app {

PhotoPrevew::PhotoPrevew(std::shared_ptr<rt::BitmapData> picture, rt::Rectangle imageArea)
    : m_picture(std::move(picture))
    , m_bitmap(std::make_shared<rt::Bitmap>(m_picture, true))
{
    addChild(m_bitmap);
    // The smaller ratio fits both sides: 2000 by 1000 in 800 by 520 gives 0.4, so 800 by 400 at y
    // 60.
    m_scale = std::min(imageArea.width / m_picture->width(), imageArea.height / m_picture->height());
    double width = m_picture->width() * m_scale;
    double height = m_picture->height() * m_scale;
    m_imageRectangle = { imageArea.x + (imageArea.width - width) / 2,
        imageArea.y + (imageArea.height - height) / 2, width, height };
    m_bitmap->setScaleX(m_scale);
    m_bitmap->setScaleY(m_scale);
    m_bitmap->setX(m_imageRectangle.x);
    m_bitmap->setY(m_imageRectangle.y);
    setAlpha(0);
}

void PhotoPrevew::killMe()
{
    // Off the stage there is no fade to see, so it goes at once.
    if (!stage()) {
        Obj::remove(this);
        return;
    }
    AnimData::fadeOut(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()),
        [](std::shared_ptr<rt::DisplayObject> const& preview) { Obj::remove(preview.get()); });
}

std::shared_ptr<rt::BitmapData> PhotoPrevew::crop(rt::Rectangle& area) const
{
    // With scale 0.4 and the picture at 0, 60, an area at 100, 100 sized 200 by 80 becomes 250,
    // 100 sized 500 by 200.
    area.x = (area.x - m_imageRectangle.x) / m_scale;
    area.y = (area.y - m_imageRectangle.y) / m_scale;
    area.width /= m_scale;
    area.height /= m_scale;
    auto cut = rt::BitmapData::create(area.width, area.height);
    if (!cut)
        return nullptr;
    auto& pixels = *cut.value();
    pixels.fillRect(pixels.rect(), 0);
    Drawing::renderer().draw(
        pixels, *m_picture, { .matrix = rt::Matrix(1, 0, 0, 1, -area.x, -area.y), .smoothing = true });
    return cut.value();
}

}
