#pragma once

#include "platform/display/Timeline.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {

// One symbol of an artwork library as read: its name, the linkage class it is placed as
// ("" for a plain clip), its timeline, and the symbols its frames place inside it.
struct ArtworkSymbol {
    std::string name;
    std::string className;
    std::shared_ptr<Timeline> timeline;
    std::vector<std::string> nestedSymbols;
};

}
