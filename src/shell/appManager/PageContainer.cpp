#include "src/shell/appManager/PageContainer.h"

#include "src/shell/appManager/App.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/AppWithContent.h"
#include "src/shell/appManager/DisplayPageInterface.h"
#include "src/shell/appManager/MenuEvent.h"
#include "src/shell/appManager/PageControllEvent.h"
#include "src/shell/support/ClipStepper.h"
#include "src/shell/support/ShellArtwork.h"

#include "src/host/AppContext.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/core/Trace.h"
#include "platform/display/Stage.h"

namespace app {

PageContainer::PageContainer() { stop(); }

rt::MovieClip* PageContainer::pageClip() const { return dynamic_cast<rt::MovieClip*>(m_currentPage.get()); }

void PageContainer::setUp(std::shared_ptr<AppEvent> const& event)
{
    removePage();
    if (!event)
        return;
    auto made = std::dynamic_pointer_cast<rt::DisplayObject>(ShellArtwork::create(event->myType));
    if (!made)
        return;
    m_currentPage = made;
    m_pageReadyDispatched = false;
    if (auto* clip = pageClip()) {
        auto const& frameLabels = clip->labels();
        m_middleFrame = !frameLabels.empty() ? frameLabels.front().frame
            : clip->totalFrames() > 1        ? clip->totalFrames()
                                             : 0;
        m_finishFrame = clip->totalFrames();
    }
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
    if (!m_currentPage)
        return;
    removeChild(*m_currentPage);
    if (m_scrollerMC)
        m_scrollerMC->unLoad();
    m_scrollerMC.reset();
    m_currentPage.reset();
    m_middleFrame = m_finishFrame = 0;
    m_menuWatch = {};
}

void PageContainer::wrapInScroller(PageData const& page)
{
    auto content = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(m_currentPage);
    if (!content)
        return;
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
    if (auto menu = App::currentMenu()) {
        m_currentPage->dispatchEvent(MenuEvent(MenuEvent::MENU_READY, menu));
        return;
    }
    m_menuWatch = AppContext::current().stage().addEventListener(MenuEvent::MENU_READY, [this](rt::Event&) {
        if (m_currentPage)
            m_currentPage->dispatchEvent(MenuEvent(MenuEvent::MENU_READY, App::currentMenu()));
    });
}

bool PageContainer::next()
{
    auto* clip = pageClip();
    return !clip || ClipStepper::stepToward(*clip, m_middleFrame);
}

bool PageContainer::prev()
{
    auto* clip = pageClip();
    return !clip || ClipStepper::stepToward(*clip, ClipStepper::closingFrame(m_middleFrame, m_finishFrame));
}

void PageContainer::dispatchPageReadyEventOnceForPage()
{
    if (!m_currentPage || m_pageReadyDispatched)
        return;
    m_pageReadyDispatched = true;
    m_currentPage->dispatchEvent(PageControllEvent(PageControllEvent::PAGE_ANIMATION_READY));
}

}
