/*
 * Compares the menu type wanted with the one shown on each frame and steps the area towards closed
 * or open. While they differ, close runs until AreaSwap reports the area shut, and then the swap
 * is made with both events. Pending is worked out afresh from toEvent and m_myCurrentEvent each
 * time, so a new request can arrive in the middle of a movement.
 */
#include "src/shell/appManager/MenuManager.h"

#include "src/host/AppContext.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/MenuEvent.h"
#include "src/shell/support/AreaSwap.h"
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

    // An event without page content counts as an empty type, so going from one such event to
    // another is no change.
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
    // isPending dereferences toEvent without a test, so a null request becomes the no-menu event.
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
    // Goes out on each closing step, not once per change, so a listener must bear repeats.
    dispatchEvent(MenuEvent(MenuEvent::MENU_DELETED, nullptr, { .bubbles = true }));
    if (AreaSwap::close(*this, *m_menuContainer, animateInternalPages()))
        AreaSwap::swap(*this, *m_menuContainer, toEvent, m_myCurrentEvent);
}

void MenuManager::open() { AreaSwap::open(*this, *m_menuContainer, animateInternalPages()); }

}
