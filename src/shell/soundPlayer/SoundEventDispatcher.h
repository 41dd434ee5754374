#pragma once

#include "platform/core/EventDispatcher.h"

namespace app {

// The sound player's own dispatcher, which hears every event as well as the stage.
class SoundEventDispatcher : public rt::EventDispatcher { };

}
