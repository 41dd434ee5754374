/*
 * Turns a loaded picture into a BitmapSphere in the pane's container. The picture is resized,
 * mirrored into a second bitmap and wrapped; if either bitmap cannot be made, the pane stays
 * without a sphere. Both show() and hide() destroy the old sphere before the base class drops its
 * container.
 */
#include "src/viewer/darkBox/SphereImage.h"

#include "src/toolkit/BitmapEffects.h"
#include "src/toolkit/support/Drawing.h"

#include "platform/render/Renderer.h"

#include <algorithm>

namespace app {

void SphereImage::destroySphere()
{
    if (m_sphere)
        m_sphere->destroy();
    m_sphere.reset();
}

void SphereImage::show(std::string const& target)
{
    destroySphere();
    PictureImage::show(target);
}

void SphereImage::hide()
{
    destroySphere();
    PictureImage::hide();
}

void SphereImage::placePicture(std::shared_ptr<rt::BitmapData> const& picture)
{
    // 1. and 2.
    double side = 4 * std::max(rect.width, rect.height);
    // An area of 400 by 300 gives side 1600 and a bitmap of 1600 by 800, whatever the picture's
    // own proportions.
    auto stretched = BitmapEffects::changeSize(*picture, side, side / 2, { .keepRatio = false });
    if (!stretched)
        return;
    // 3. Mirrored left to right into an opaque bitmap.
    auto mirrored = rt::BitmapData::create(stretched->width(), stretched->height(), { .transparent = false });
    if (!mirrored)
        return;
    // The matrix maps x to width - x; without the shift by the width the flipped picture would
    // land left of the bitmap.
    Drawing::renderer().draw(
        *mirrored.value(), *stretched, { .matrix = rt::Matrix(-1, 0, 0, 1, stretched->width(), 0) });
    // 4.
    m_sphere = std::make_shared<BitmapSphere>(mirrored.value());
    m_sphere->setX(rect.width / 2);
    m_sphere->setY(rect.height / 2);
    m_container->addChild(m_sphere);
}

}
