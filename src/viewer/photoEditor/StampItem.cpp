/*
 * Makes a stamp one unmarked mouse target, so that StampList finds it through event.target().
 */
#include "src/viewer/photoEditor/StampItem.h"

namespace app {

StampItem::StampItem()
{
    setWatermark(false);
    setMouseChildren(false);
}

}
