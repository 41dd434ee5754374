/*
 * Runs the common life of a page that loads its text from a service. The set-up order is prepare,
 * listenTo, finishSetUp, since the mask made last uses the height worked out first. An answer
 * hides the preloader and calls build; a connection error asks again, and a server error goes back
 * to the last page. Leaving the stage ends the listening and the pending call.
 */
#include "src/screens/support/InformationPage.h"

#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/screens/ui/Hints.h"
#include "src/screens/ui/Masker.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/TextParag.h"
#include "src/shell/contents/ParagPage.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"

namespace app {

InformationPage::InformationPage()
{
    m_paragPage = Obj::findThisClass<ParagPage>(this);
    m_headline = Obj::findThisClass<TextParag>(this);
}

InformationPage::~InformationPage() = default;

void InformationPage::prepare()
{
    double extra = StageManager::stageDelta().height;
    // 1. The page's own scroller takes the new height as its mask (the drawing is not scaled).
    if (m_paragPage) {
        // A text page 600 high on a stage grown by 100 gets 700 less titleBarRoom; textArea and
        // the mask reuse this value.
        m_visibleHeight = m_paragPage->height() + extra - titleBarRoom;
        m_paragPage->setPageHeight(m_visibleHeight);
    }
    // 2.
    if (auto background = Obj::get("backGround", this))
        background->setHeight(background->height() + extra);
    showPreLoader(true);
}

void InformationPage::listenTo(RestZorvServiceCaller& caller)
{
    // 3.
    for (auto type : { RestZorvEvent::SERVER_RESULT, RestZorvEvent::SERVER_RESULT_UPDATE })
        m_callerListeners.add(caller.addEventListener(type, this, &InformationPage::answered));
    m_callerListeners.add(
        caller.addEventListener(RestZorvEvent::CONNECTION_ERROR, this, &InformationPage::connectionError));
    m_callerListeners.add(
        caller.addEventListener(RestZorvEvent::SERVER_ERROR, this, &InformationPage::serverError));
}

void InformationPage::finishSetUp()
{
    // 4.
    m_subscriptions.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        // Only the page's own removal unloads it, not an event aimed at another object.
        if (event.target() == this)
            unLoad();
    }));
    // 5.
    if (m_paragPage) {
        rt::Rectangle area { m_paragPage->x(), m_paragPage->y(), m_paragPage->width(), m_visibleHeight };
        Masker().masker(*this, m_paragPage, area);
    }
}

rt::Rectangle InformationPage::textArea() const
{
    return { 0, 0, m_paragPage ? m_paragPage->width() : 0, m_visibleHeight };
}

void InformationPage::answered(RestZorvEvent&)
{
    // 1. No repeat stays pending.
    if (auto* current = caller())
        current->cansel();
    showPreLoader(false);
    build();
}

void InformationPage::connectionError(RestZorvEvent&)
{
    ui::Hints::noInternet();
    if (auto* current = caller())
        current->reLoad();
}

void InformationPage::serverError(RestZorvEvent&)
{
    ui::Hints::noInternet();
    if (auto back = AppEventContent::lastPage())
        dispatchEvent(*back);
}

void InformationPage::showPreLoader(bool shown)
{
    if (auto preLoader = Obj::get("preLoader_mc", this))
        preLoader->setVisible(shown);
}

void InformationPage::unLoad()
{
    // Listeners go first, so nothing the caller sends while being cancelled can reach a page that
    // is closing; leave then runs with the call already ended.
    m_callerListeners.clear();
    if (auto* current = caller())
        current->cansel();
    leave();
}

}
