#include "src/shell/appManager/PageManager.h"

#include "src/host/AppContext.h"
#include "src/shell/appManager/App.h"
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

bool PageManager::isPending() const
{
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
    bool closed;
    if (animateInternalPages() && m_pageContainer->hadSelfAnim())
        closed = m_pageContainer->prev();
    else {
        if (App::skipAnimations())
            gotoAndStop(1);
        if (currentFrame() > 1)
            gotoAndStop(currentFrame() - 1);
        closed = currentFrame() == 1;
    }
    if (!closed)
        return;
    gotoAndStop(1);
    m_pageContainer->setUp();
    toEvent->reload = false;
    if (toEvent->myType == AppEvent::home) {
        m_myCurrentEvent = toEvent;
        return;
    }
    if (toEvent->myType == AppEvent::refresh)
        toEvent = m_myCurrentEvent;
    else
        m_myCurrentEvent = toEvent;
    m_pageContainer->setUp(m_myCurrentEvent);
}

void PageManager::open()
{
    bool opened;
    if (animateInternalPages() && m_pageContainer->hadSelfAnim()) {
        gotoAndStop(totalFrames());
        opened = m_pageContainer->next();
    } else {
        if (App::skipAnimations())
            gotoAndStop(totalFrames());
        if (currentFrame() < totalFrames())
            gotoAndStop(currentFrame() + 1);
        opened = currentFrame() == totalFrames();
    }
    if (opened)
        m_pageContainer->dispatchPageReadyEventOnceForPage();
}

}
