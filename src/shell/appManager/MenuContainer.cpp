/*
 * Replaces the menu held here: the old one goes first, then the class named by the event's menu
 * type is made, added, given the page data and announced. HeldClip keeps the current menu, and
 * m_thisPageHasMenu records whether one was made. An event without page content gives an empty
 * menu type.
 */
#include "src/shell/appManager/MenuContainer.h"

#include "src/shell/appManager/App.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/DisplayPageInterface.h"
#include "src/shell/appManager/MenuEvent.h"
#include "src/shell/support/ShellArtwork.h"

#include "platform/core/Trace.h"

namespace app {

MenuContainer::MenuContainer() { stop(); }

void MenuContainer::setUp(std::shared_ptr<AppEvent> const& event)
{
    removeMenu();
    if (!event)
        return;
    auto const* content = dynamic_cast<AppEventContent const*>(event.get());
    auto const menuType = content ? content->pageData.menuType : std::string {};
    auto made = std::dynamic_pointer_cast<rt::DisplayObject>(ShellArtwork::create(menuType));
    m_thisPageHasMenu = made != nullptr;
    if (!made) {
        if (!menuType.empty())
            rt::trace("MenuContainer: no menu class", menuType);
        return;
    }
    m_menu.hold(made);
    addChild(made);
    if (auto* menu = dynamic_cast<DisplayPageInterface*>(made.get()); menu && content)
        menu->setUp(content->pageData);
    // Sent last, so a listener finds the menu already added and filled with its data.
    dispatchEvent(MenuEvent(MenuEvent::MENU_READY, made, { .bubbles = true }));
}

void MenuContainer::removeMenu()
{
    if (!m_menu.object())
        return;
    // removeChild takes the object from the holder, so release has to come after it.
    removeChild(*m_menu.object());
    m_menu.release();
    m_thisPageHasMenu = false;
    dispatchEvent(MenuEvent(MenuEvent::MENU_DELETED, nullptr, { .bubbles = true }));
}

}
