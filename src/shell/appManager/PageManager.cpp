/*
 * Steps the page area on each frame: a pending change closes it and swaps the page once it is
 * shut, and otherwise it opens. A request is only stored when it is made, so it takes effect on
 * the next tick.
 */
#include "src/shell/appManager/PageManager.h"

#include "src/host/AppContext.h"
#include "src/shell/support/AreaSwap.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"

#include <stdexcept>

namespace app {

namespace {

    struct PageAnimation {
        bool on = false;
    };

}

PageManager::PageManager()
    : m_pageContainer(Obj::findThisClass<PageContainer>(this, { .searchOnGrandChilds = true }))
{
    stop();
    if (!m_pageContainer)
        throw std::runtime_error("The page area needs a PageContainer clip inside it.");
    m_subscriptions.add(addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { anim(); }));
}

void PageManager::activatePageAnimation() { AppContext::current().facadeState<PageAnimation>().on = true; }

bool PageManager::animateInternalPages() { return AppContext::current().facadeState<PageAnimation>().on; }

bool PageManager::isOpening(rt::DisplayObject const& object)
{
    // The nearest page area above the object decides. At frame 5 of 10 the answer is true, at 10
    // of 10 it is false, and outside an area it is false.
    for (auto const* ancestor = object.parent(); ancestor; ancestor = ancestor->parent()) {
        if (auto const* area = dynamic_cast<PageManager const*>(ancestor))
            return area->currentFrame() < area->totalFrames();
    }
    return false;
}

bool PageManager::isPending() const
{
    // Home, refresh and reload requests count as changes even when the ID equals the shown one,
    // for as long as toEvent holds them.
    return toEvent->myType == AppEvent::home || toEvent->myID != m_myCurrentEvent->myID
        || toEvent->myType == AppEvent::refresh || toEvent->reload;
}

void PageManager::anim()
{
    if (isPending())
        close();
    else
        open();
}

void PageManager::close()
{
    if (AreaSwap::close(*this, *m_pageContainer, animateInternalPages()))
        AreaSwap::swap(*this, *m_pageContainer, toEvent, m_myCurrentEvent);
}

void PageManager::open() { AreaSwap::open(*this, *m_pageContainer, animateInternalPages()); }

}
