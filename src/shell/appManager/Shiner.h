#pragma once

#include "src/shell/appManager/ShineElement.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/Sprite.h"

#include <map>
#include <memory>
#include <vector>

namespace app {

// The layer on top of the whole display that holds the touch shines and steps them each
// frame; neither it nor its shines take taps.
class Shiner : public rt::Sprite {
public:
    Shiner();

    // Starts a shine on the control, from the pointer's position.
    void add(std::shared_ptr<rt::DisplayObject> const& control);
    std::vector<std::shared_ptr<ShineElement>> const& shineList() const { return m_shineList; }

private:
    void updateShines();
    void removeShine(ShineElement& shine);

    std::vector<std::shared_ptr<ShineElement>> m_shineList;
    std::map<ShineElement const*, rt::Subscription> m_endWatches;
    rt::SubscriptionBag m_subscriptions;
};

}
