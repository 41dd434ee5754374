#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/SubscriptionBag.h"

#include <memory>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
}

namespace app {

// A group of independent check boxes: every child of the group clip is a two-state clip with
// frames "true" and "false", named after its option. A tap toggles the child and reports
// "thumbClicked" with [its name, its new state]. The frame each child shows is the state.
class ChekBoxStage : public rt::EventDispatcher {
    struct Made { };

public:
    static std::shared_ptr<ChekBoxStage> create(std::shared_ptr<rt::DisplayObjectContainer> const& target);
    explicit ChekBoxStage(Made);

    void removeListener();

private:
    void listen(rt::DisplayObjectContainer& target);
    void toggle(rt::DisplayObject& child);

    rt::SubscriptionBag m_taps;
};

}
