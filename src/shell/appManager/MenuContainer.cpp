#include "src/shell/appManager/MenuContainer.h"

#include "src/shell/appManager/App.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/DisplayPageInterface.h"
#include "src/shell/appManager/MenuEvent.h"
#include "src/shell/appManager/PageControllEvent.h"
#include "src/shell/support/ClipStepper.h"
#include "src/shell/support/ShellArtwork.h"

#include "platform/core/Trace.h"

namespace app {

MenuContainer::MenuContainer() { stop(); }

rt::MovieClip* MenuContainer::menuClip() const { return dynamic_cast<rt::MovieClip*>(m_currentMenu.get()); }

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
    m_currentMenu = made;
    m_pageReadyDispatched = false;
    if (auto* clip = menuClip()) {
        auto const& frameLabels = clip->labels();
        m_middleFrame = !frameLabels.empty() ? frameLabels.front().frame
            : clip->totalFrames() > 1        ? clip->totalFrames()
                                             : 0;
        m_finishFrame = clip->totalFrames();
    }
    addChild(made);
    if (auto* menu = dynamic_cast<DisplayPageInterface*>(made.get()); menu && content)
        menu->setUp(content->pageData);
    dispatchEvent(MenuEvent(MenuEvent::MENU_READY, made, { .bubbles = true }));
}

void MenuContainer::removeMenu()
{
    if (!m_currentMenu)
        return;
    removeChild(*m_currentMenu);
    m_currentMenu.reset();
    m_middleFrame = m_finishFrame = 0;
    m_thisPageHasMenu = false;
    dispatchEvent(MenuEvent(MenuEvent::MENU_DELETED, nullptr, { .bubbles = true }));
}

bool MenuContainer::next()
{
    auto* clip = menuClip();
    return !clip || ClipStepper::stepToward(*clip, m_middleFrame);
}

bool MenuContainer::prev()
{
    auto* clip = menuClip();
    return !clip || ClipStepper::stepToward(*clip, ClipStepper::closingFrame(m_middleFrame, m_finishFrame));
}

void MenuContainer::dispatchPageReadyEventOnceForPage()
{
    if (!m_currentMenu || m_pageReadyDispatched)
        return;
    m_pageReadyDispatched = true;
    m_currentMenu->dispatchEvent(PageControllEvent(PageControllEvent::PAGE_ANIMATION_READY));
}

}
