#pragma once

#include "src/shell/contents/PageData.h"

namespace app {

// The page contract: the shell calls setUp once, after creating the page and adding it.
class DisplayPageInterface {
public:
    virtual ~DisplayPageInterface() = default;
    virtual void setUp(PageData const& page) = 0;
};

}
