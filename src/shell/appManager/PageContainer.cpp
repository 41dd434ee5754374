/*
 * Builds the page for an event in a fixed order: the old page is removed, the new one is added,
 * wrapped in a scroller if its data asks for that, given its data and at last told about the menu.
 * A page whose event has no content is still shown, but gets neither scroller nor data.
 */
#include "src/shell/appManager/PageContainer.h"

#include "src/shell/appManager/App.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/AppWithContent.h"
#include "src/shell/appManager/DisplayPageInterface.h"
#include "src/shell/appManager/MenuEvent.h"
#include "src/shell/support/ShellArtwork.h"

#include "src/host/AppContext.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/core/Trace.h"
#include "platform/display/Stage.h"

namespace app {

PageContainer::PageContainer() { stop(); }

void PageContainer::setUp(std::shared_ptr<AppEvent> const& event)
{
    removePage();
    if (!event)
        return;
    auto made = std::dynamic_pointer_cast<rt::DisplayObject>(ShellArtwork::create(event->myType));
    if (!made)
        return;
    m_page.hold(made);
    addChild(made);
    auto const* content = dynamic_cast<AppEventContent const*>(event.get());
    if (content && content->pageData.scrollAble)
        wrapInScroller(content->pageData);
    if (auto* page = dynamic_cast<DisplayPageInterface*>(made.get()); page && content)
        page->setUp(content->pageData);
    tellMenu();
}

void PageContainer::removePage()
{
    if (!m_page.object())
        return;
    // The page object is needed here, so m_page is released only after the child and its scroller
    // are gone.
    removeChild(*m_page.object());
    if (m_scrollerMC)
        m_scrollerMC->unLoad();
    m_scrollerMC.reset();
    m_page.release();
    m_menuWatch = {};
}

void PageContainer::wrapInScroller(PageData const& page)
{
    auto content = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(m_page.object());
    if (!content)
        return;
    // Both sizes must be non-zero to set an area. A width of 0 with a height of 600 leaves it
    // unset, and free vertical scrolling is turned on instead.
    std::optional<rt::Rectangle> area;
    if (page.scrollWidth != 0 && page.scrollHeight != 0)
        area = rt::Rectangle(0, 0, page.scrollWidth, page.scrollHeight);
    m_scrollerMC = ScrollKivra::create(content, AppWithContent::contentRect(), area,
        { .FreeScrollOnTarget_TD = !area,
            .FreeScrollOnTarget_LR = false,
            .activeEffect = page.scrollEffect,
            .RevertY = false });
}

void PageContainer::tellMenu()
{
    // A menu already present is reported at once, and no watch is set.
    if (auto menu = App::currentMenu()) {
        m_page.object()->dispatchEvent(MenuEvent(MenuEvent::MENU_READY, menu));
        return;
    }
    // Without a menu yet, the page waits for the bubbling event to reach the stage. The copy sent
    // to the page does not bubble, so it cannot come back to this listener. The watch lasts until
    // removePage clears it.
    m_menuWatch = AppContext::current().stage().addEventListener(MenuEvent::MENU_READY, [this](rt::Event&) {
        if (auto const& page = m_page.object())
            page->dispatchEvent(MenuEvent(MenuEvent::MENU_READY, App::currentMenu()));
    });
}

}
