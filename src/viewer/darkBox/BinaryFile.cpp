/*
 * Centres the hint_txt child inside rect, which the base must set first; a drawing without it is
 * accepted.
 */
#include "src/viewer/darkBox/BinaryFile.h"

#include "src/toolkit/Obj.h"

namespace app {

void BinaryFile::setUp(rt::Rectangle newSize)
{
    DefaultImage::setUp(newSize);
    if (auto hint = Obj::get("hint_txt", this)) {
        hint->setX((rect.width - hint->width()) / 2);
        hint->setY((rect.height - hint->height()) / 2);
    }
}

}
