/*
 * Creates the shared renderer on first use and keeps it until the program ends.
 */
#include "src/toolkit/support/Drawing.h"

namespace app {

rt::Renderer& Drawing::renderer()
{
    static rt::Renderer s_renderer;
    return s_renderer;
}

}
