#pragma once

#include "src/shell/appManager/AppEvent.h"
#include "src/shell/appManager/MenuContainer.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>

namespace app {

// The menu area: like the page area, its timeline plays closed (frame 1) to open (last frame);
// it swaps the menu only when the menu type of the page changes, so pages sharing a menu
// type keep their menu.
class MenuManager : public rt::MovieClip {
public:
    // Throws std::runtime_error when the drawn area holds no MenuContainer.
    MenuManager();

    // A menu's own timeline opens and closes it, for the whole run.
    static void activatePageAnimation();
    static bool animateInternalPages();

    // The change asked for (none: a change to no menu); one step runs at once.
    void setUp(std::shared_ptr<AppEvent> event = nullptr);
    MenuContainer& menuContainer() const { return *m_menuContainer; }
    std::shared_ptr<AppEvent> const& shownEvent() const { return m_myCurrentEvent; }

    std::shared_ptr<AppEvent> toEvent;

protected:
    virtual void anim();

private:
    bool isPending() const;
    void close();
    void open();

    std::shared_ptr<MenuContainer> m_menuContainer;
    std::shared_ptr<AppEvent> m_myCurrentEvent;
    rt::SubscriptionBag m_subscriptions;
};

}
