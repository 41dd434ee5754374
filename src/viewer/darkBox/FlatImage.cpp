/*
 * Scales a picture by the smaller of the two side ratios so that it fits whole, then centres it:
 * 800 by 400 in a 400 by 400 area gets scale 0.5 and y 100.
 */
#include "src/viewer/darkBox/FlatImage.h"

#include "platform/display/Bitmap.h"

#include <algorithm>

namespace app {

void FlatImage::placePicture(std::shared_ptr<rt::BitmapData> const& picture)
{
    auto bitmap = std::make_shared<rt::Bitmap>(picture, true);
    m_container->addChild(bitmap);
    double scale = std::min(rect.width / picture->width(), rect.height / picture->height());
    bitmap->setScaleX(scale);
    bitmap->setScaleY(scale);
    bitmap->setX((rect.width - picture->width() * scale) / 2);
    bitmap->setY((rect.height - picture->height() * scale) / 2);
}

}
