#pragma once

#include <string>

namespace rt {
struct PushCallback;
}

namespace app {

// A plain copy of one callback of the push extension.
class PNEventManager {
public:
    explicit PNEventManager(rt::PushCallback const& callback);

    std::string alert;
    int badgeValue = 0;
    int errorId = 0;
    std::string errorMsg;
    std::string rawPayload;
    std::string title;
    std::string token;
    std::string type;
};

}
