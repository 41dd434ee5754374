/*
 * Reports changes of the drawing to the display object through contentChanged().
 */
#include "platform/display/Shape.h"

namespace rt {

Shape::Shape()
{
    m_graphics.setChangeHandler([this] { contentChanged(); });
}

}
