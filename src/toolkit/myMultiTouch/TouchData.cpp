/*
 * Stores a touch's id, starting position and optional marker.
 */
#include "src/toolkit/myMultiTouch/TouchData.h"

namespace app {

TouchData::TouchData(int id, double X, double Y, std::shared_ptr<rt::DisplayObject> DebugTarget)
    : ID(id)
    , x(X)
    , y(Y)
    , debugTarget(std::move(DebugTarget))
{
}

}
