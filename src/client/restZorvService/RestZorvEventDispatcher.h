#pragma once

#include "platform/core/EventDispatcher.h"

namespace app {

// The global bus on which every web-service outcome is sent a second time.
class RestZorvEventDispatcher : public rt::EventDispatcher { };

}
