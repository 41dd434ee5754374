#pragma once

#include "platform/render/Renderer.h"

namespace app {

// The one renderer the toolkit draws display objects and buffers into buffers with.
class Drawing {
public:
    Drawing() = delete;

    static rt::Renderer& renderer();
};

}
