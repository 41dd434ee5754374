/*
 * Maps KeepAwake to a disabled screen saver and other modes to an enabled one.
 */
#include "platform/backend/sdl/SdlAppLifecycle.h"

#include <SDL.h>

namespace rt {

void SdlAppLifecycle::idleModeChanged(IdleMode mode)
{
    if (mode == IdleMode::KeepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}
