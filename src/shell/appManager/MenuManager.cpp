#include "src/shell/appManager/MenuManager.h"

#include "src/host/AppContext.h"
#include "src/shell/appManager/App.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/MenuEvent.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"

#include <stdexcept>

namespace app {

namespace {

    struct MenuAnimation {
        bool on = false;
    };

    // The change to no menu: a page change event without a link, no page type.
    std::shared_ptr<AppEvent> noMenu()
    {
        return std::make_shared<AppEvent>(std::string {}, AppEvent::PAGE_CHANGES, std::string {});
    }

    std::string menuTypeOf(AppEvent const& event)
    {
        auto const* content = dynamic_cast<AppEventContent const*>(&event);
        return content ? content->pageData.menuType : std::string {};
    }

}

MenuManager::MenuManager()
    : toEvent(noMenu())
    , m_menuContainer(Obj::findThisClass<MenuContainer>(this, { .searchOnGrandChilds = true }))
    , m_myCurrentEvent(noMenu())
{
    stop();
    if (!m_menuContainer)
        throw std::runtime_error("The menu area needs a MenuContainer clip inside it.");
    m_subscriptions.add(addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { anim(); }));
}

void MenuManager::activatePageAnimation() { AppContext::current().facadeState<MenuAnimation>().on = true; }

bool MenuManager::animateInternalPages() { return AppContext::current().facadeState<MenuAnimation>().on; }

void MenuManager::setUp(std::shared_ptr<AppEvent> event)
{
    toEvent = event ? std::move(event) : noMenu();
    anim();
}

bool MenuManager::isPending() const { return menuTypeOf(*toEvent) != menuTypeOf(*m_myCurrentEvent); }

void MenuManager::anim()
{
    if (isPending())
        close();
    else if (m_menuContainer->thisPageHasMenu())
        open();
}

void MenuManager::close()
{
    dispatchEvent(MenuEvent(MenuEvent::MENU_DELETED, nullptr, { .bubbles = true }));
    bool closed;
    if (animateInternalPages() && m_menuContainer->hadSelfAnim())
        closed = m_menuContainer->prev();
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
    m_menuContainer->setUp();
    toEvent->reload = false;
    bool home = toEvent->myType == AppEvent::home;
    if (toEvent->myType == AppEvent::refresh)
        toEvent = m_myCurrentEvent;
    else
        m_myCurrentEvent = toEvent;
    if (!home)
        m_menuContainer->setUp(m_myCurrentEvent);
}

void MenuManager::open()
{
    bool opened;
    if (animateInternalPages() && m_menuContainer->hadSelfAnim()) {
        gotoAndStop(totalFrames());
        opened = m_menuContainer->next();
    } else {
        if (App::skipAnimations())
            gotoAndStop(totalFrames());
        if (currentFrame() < totalFrames())
            gotoAndStop(currentFrame() + 1);
        opened = currentFrame() == totalFrames();
    }
    if (opened)
        m_menuContainer->dispatchPageReadyEventOnceForPage();
}

}
