/*
 * Places a pane and switches its visibility and mouse input together, so a hidden pane takes no
 * clicks; the base ignores the target.
 */
#include "src/viewer/darkBox/DefaultImage.h"

namespace app {

void DefaultImage::setUp(rt::Rectangle newSize)
{
    setX(newSize.x);
    setY(newSize.y);
    rect = { 0, 0, newSize.width, newSize.height };
}

void DefaultImage::hide()
{
    setMouseEnabled(false);
    setMouseChildren(false);
    setVisible(false);
}

void DefaultImage::show(std::string const&)
{
    setVisible(true);
    setMouseEnabled(true);
    setMouseChildren(true);
}

}
