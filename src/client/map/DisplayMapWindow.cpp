/*
 * Builds the map kinds and screen modes once, on first use, and shares them.
 */
#include "src/client/map/DisplayMapWindow.h"

namespace app {

MapTypeId const& DisplayMapWindow::mapTypeIds()
{
    static MapTypeId const kinds;
    return kinds;
}

FullScreen const& DisplayMapWindow::fullScreen()
{
    static FullScreen const modes;
    return modes;
}

}
