/*
 * Keeps the running shines in a list, steps them on each frame and drops each one when its end
 * notice arrives.
 */
#include "src/shell/appManager/Shiner.h"

#include "platform/core/EventType.h"

#include <algorithm>

namespace app {

Shiner::Shiner()
{
    setMouseEnabled(false);
    setMouseChildren(false);
    m_subscriptions.add(addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { updateShines(); }));
}

void Shiner::add(std::shared_ptr<rt::DisplayObject> const& control)
{
    auto shine = std::make_shared<ShineElement>();
    addChild(shine);
    m_shineList.push_back(shine);
    m_endWatches[shine.get()] = shine->addEventListener(ShineElement::removeNotice, [this](rt::Event& event) {
        if (auto* ended = dynamic_cast<ShineElement*>(event.target()))
            removeShine(*ended);
    });
    // Comes last because a control without a stage ends the shine inside this call, and the notice
    // must find the watch and the list entry in place.
    shine->setUp(control);
}

void Shiner::updateShines()
{
    // An update can end a shine and erase it from m_shineList, so the loop runs over a copy, which
    // also keeps that shine alive.
    auto live = m_shineList;
    for (auto const& shine : live)
        shine->update();
}

void Shiner::removeShine(ShineElement& shine)
{
    m_endWatches.erase(&shine);
    if (shine.parent() == this)
        removeChild(shine);
    std::erase_if(m_shineList, [&shine](auto const& listed) { return listed.get() == &shine; });
}

}
