#pragma once

#include "platform/core/EventDispatcher.h"

namespace app {

// The dispatcher each dialog owns: "popMenuShows", "popClosed" and every answer.
class PopMenuDispatcher : public rt::EventDispatcher { };

}
