/*
 * Fetches two lookup lists through two callers and turns their answers into choices for the
 * handlers its owner passed in. load() wires the listeners and starts both requests. An arrival
 * with entries reports the first one as Preselected, then checks whether the busy clip can go; a
 * tap in a picker reaches the same handlers as Picked. The two lists come independently, in either
 * order, and meet only in hasBothLists().
 */
#include "src/screens/support/LookupChoices.h"

#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/webservice/restServices/GetDataRequestCase.h"
#include "src/client/webservice/restServices/GetDataRequestKind.h"
#include "src/screens/ui/Hints.h"
#include "src/shell/popForm/Hints.h"

#include "platform/core/Number.h"
#include "platform/display/DisplayObject.h"

namespace app {

LookupChoices::LookupChoices(Handlers handlers, Options options)
    : m_handlers(std::move(handlers))
    , m_options(std::move(options))
{
}

LookupChoices::~LookupChoices() { cansel(); }

void LookupChoices::load()
{
    // A repeated load() first silences and cancels the former callers, so no late answer of theirs
    // mixes with the new ones.
    cansel();
    CallerOptions const options {
        .offlineDataIsOK = true, .instantOfflineData = true, .offlineDate = m_options.ageLimit
    };
    m_kindCaller = std::make_shared<GetDataRequestKind>(options);
    m_caseCaller = std::make_shared<GetDataRequestCase>(options);
    m_listeners.add(
        m_kindCaller->addEventListener(RestZorvEvent::SERVER_RESULT, this, &LookupChoices::kindArrived));
    m_listeners.add(
        m_caseCaller->addEventListener(RestZorvEvent::SERVER_RESULT, this, &LookupChoices::caseArrived));
    for (auto* caller : { static_cast<RestZorvServiceCaller*>(m_kindCaller.get()),
             static_cast<RestZorvServiceCaller*>(m_caseCaller.get()) }) {
        for (auto type : { RestZorvEvent::CONNECTION_ERROR, RestZorvEvent::SERVER_ERROR })
            m_listeners.add(caller->addEventListener(type, this, &LookupChoices::lookupFailed));
    }
    // Both callers and their listeners must exist by now: a stored list can be delivered inside
    // load(), and the handlers read the caller members.
    m_kindCaller->load();
    m_caseCaller->load();
}

void LookupChoices::cansel()
{
    // The listeners go first, so nothing a caller sends while it is being cancelled comes back
    // here.
    m_listeners.clear();
    if (m_kindCaller)
        m_kindCaller->cansel();
    if (m_caseCaller)
        m_caseCaller->cansel();
}

bool LookupChoices::hasBothLists() const
{
    return m_kinds && !m_kinds->empty() && m_cases && !m_cases->empty();
}

void LookupChoices::kindArrived(RestZorvEvent&)
{
    // The caller's own list: a fresher answer it receives later is what the picker offers then.
    m_kinds = m_kindCaller->data;
    // An empty answer leaves the choice as it was and the picker inert.
    if (!m_kinds->empty() && m_handlers.kindChosen) {
        // An entry without a name still counts: its id is passed on with an empty title.
        auto const& first = m_kinds->front();
        m_handlers.kindChosen(
            { first->IdKindRequest, first->NameKindRequest.value_or("") }, Origin::Preselected);
    }
    hidePreloaderWhenReady();
}

void LookupChoices::caseArrived(RestZorvEvent&)
{
    // The picker offers the list as first delivered; an empty answer leaves it inert.
    if (!m_cases && !m_caseCaller->_data->empty())
        m_cases = std::make_shared<ResultList<GetDataRequestCaseResult>>(m_caseCaller->data());
    if (!m_cases)
        return;
    // A later answer preselects again, but from the kept list: after a first answer with ids 5, 8
    // and a fresh one with 8, 5, id 5 is reported both times.
    if (!m_cases->empty() && m_handlers.caseChosen) {
        auto const& first = m_cases->front();
        m_handlers.caseChosen({ first->IdKindCase, first->NameKindCase.value_or("") }, Origin::Preselected);
    }
    hidePreloaderWhenReady();
}

void LookupChoices::hidePreloaderWhenReady()
{
    // Both arrivals end here and the later one hides the clip: with 4 kinds and no cases yet it
    // stays as it is.
    if (m_options.preLoader && hasBothLists())
        m_options.preLoader->setVisible(false);
}

void LookupChoices::lookupFailed(RestZorvEvent& event)
{
    // Both failures show this hint, but only a connection error is repeated, and only by the
    // caller that failed.
    ui::Hints::noInternet();
    if (event.type() != RestZorvEvent::CONNECTION_ERROR)
        return;
    if (event.currentTarget() == m_kindCaller.get())
        m_kindCaller->reLoad();
    else if (event.currentTarget() == m_caseCaller.get())
        m_caseCaller->reLoad();
}

void LookupChoices::openKindPicker()
{
    if (!m_kinds || m_kinds->empty())
        return;
    // The answer may come after the form has gone, so the callback holds a weak pointer and drops
    // the tap when it no longer locks.
    Hints::selector(
        kindPickerTitle, "", m_kindCaller->buttonArray(), [weak = weak_from_this()](PopMenuEvent& answer) {
            auto choices = std::static_pointer_cast<LookupChoices>(weak.lock());
            if (choices && choices->m_handlers.kindChosen)
                choices->m_handlers.kindChosen(
                    { rt::toInt32(answer.buttonID.toNumber()), answer.buttonTitle }, Origin::Picked);
        });
}

void LookupChoices::openCasePicker()
{
    if (!m_cases || m_cases->empty())
        return;
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    for (auto const& entry : *m_cases)
        buttons.push_back(std::make_shared<PopButtonData>(entry->NameKindCase.value_or(""),
            PopButtonOptions { .buttonFrame = 2, .id = rt::Value(entry->IdKindCase) }));
    Hints::selector(casePickerTitle, "", buttons, [weak = weak_from_this()](PopMenuEvent& answer) {
        auto choices = std::static_pointer_cast<LookupChoices>(weak.lock());
        if (choices && choices->m_handlers.caseChosen)
            choices->m_handlers.caseChosen(
                { rt::toInt32(answer.buttonID.toNumber()), answer.buttonTitle }, Origin::Picked);
    });
}

}
