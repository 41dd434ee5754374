#pragma once

#include "src/shell/appManager/AppEvent.h"
#include "src/shell/support/HeldClip.h"

#include "platform/display/MovieClip.h"

#include <memory>

namespace app {

// The holder of a page-type menu: makes the menu class the page names in its menu type,
// adds it, hands it the page data and announces it ("MENU_READY", bubbling).
class MenuContainer : public rt::MovieClip {
public:
    MenuContainer();

    // Removes the menu shown; with an event, makes that event's menu.
    void setUp(std::shared_ptr<AppEvent> const& event = nullptr);
    bool hadSelfAnim() const { return m_menu.hadSelfAnim(); }
    // Steps the menu's own opening (next) or closing (prev); true when it is over.
    bool next() { return m_menu.next(); }
    bool prev() { return m_menu.prev(); }
    void dispatchPageReadyEventOnceForPage() { m_menu.dispatchReadyOnce(); }

    std::shared_ptr<rt::DisplayObject> currentMenu() const { return m_menu.object(); }
    bool thisPageHasMenu() const { return m_thisPageHasMenu; }

private:
    void removeMenu();

    HeldClip m_menu;
    bool m_thisPageHasMenu = false;
};

}
