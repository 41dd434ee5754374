/*
 * Runs an option-list field from its request to the stored choice. Placing it sets up the
 * listeners and starts the loader that bears the field's name; the answer arrives as an event, the
 * list is looked up under the lower-case name, and a default entry is chosen. Default entries and
 * taps in the selector end in the same step, which shows the title and writes the id. The flags
 * for the first answer, the waiting and the leaving decide which entry is taken and whether a
 * return to the stage loads again.
 */
#include "src/screens/components/ComboBoxSender.h"

#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/PutCaseRequest.h"
#include "src/shell/appManager/TitleText.h"
#include "src/shell/popForm/Hints.h"
#include "src/shell/popForm/PopButtonData.h"
#include "src/shell/popForm/PopMenuEvent.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace app {

namespace {

    // Neither null nor empty nor 0, and not an unset number.
    bool holdsChoice(rt::Value const& value)
    {
        if (value.isNullish())
            return false;
        if (value.isNumber())
            return value.asNumber() != 0 && !std::isnan(value.asNumber());
        return !value.toText().empty() && value.toNumber() != 0;
    }

}

ComboBoxSender::ComboBoxSender() = default;

ComboBoxSender::~ComboBoxSender() = default;

void ComboBoxSender::placed()
{
    m_fieldListeners.add(addEventListener(rt::EventType::Click, [this](rt::Event&) { openSelector(); }));
    m_fieldListeners.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        // Only the field's own removal counts, not an event whose target is another object.
        if (event.target() != this)
            return;
        m_leftStage = true;
        // `m_waiting` is left as it is, so the return can tell a request that was cut off from a
        // list already handled.
        cancelLists();
    }));
    m_fieldListeners.add(addEventListener(rt::EventType::AddedToStage, [this](rt::Event& event) {
        // A request cut off by the leaving is made again; a list already handled stays.
        if (event.target() == this && std::exchange(m_leftStage, false) && m_waiting)
            load();
    }));
    load();
}

// Lists are kept under lower-case keys such as "idcity", while loaders are found by the exact
// name, "IdCity".
std::string ComboBoxSender::lowerName() const
{
    std::string lower = name();
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

void ComboBoxSender::reload()
{
    // A list reloaded because another field changed takes its first entry, also when its
    // first answer has not come yet: the draft's old choice belongs to the old province.
    m_firstAnswer = false;
    load();
}

void ComboBoxSender::load()
{
    m_title = Obj::get<TitleText>("title_mc", this);
    cancelLists();
    // Set before the loader runs, because an answer that arrives during the call clears it again.
    m_waiting = true;
    if (!runLoader(name()))
        rt::trace("not found " + name() + " function");
}

void ComboBoxSender::Server_Result(RestZorvEvent&)
{
    // 1.
    if (auto const* held = list(lowerName())) {
        // The copy outlives the next load, which replaces the entry in the lists; until a new
        // answer is handled, the selector keeps offering this one.
        m_inUseList = *held;
        m_inUse = &m_inUseList;
        // 2. and 3.
        auto const entries = m_inUse->buttons();
        // Without a default entry, title and stored value stay untouched.
        if (auto entry = defaultEntry(entries))
            choose(entries[*entry]->title.value_or(""), entries[*entry]->id);
    } else {
        rt::trace("not found " + lowerName() + " var");
    }
    // 5.
    m_firstAnswer = false;
    m_waiting = false;
}

std::optional<std::size_t> ComboBoxSender::defaultEntry(
    std::vector<std::shared_ptr<PopButtonData>> const& entries) const
{
    if (m_firstAnswer) {
        auto const* field = draft().recordType().find(name());
        rt::Value const kept = field ? field->get(draft()) : rt::Value();
        if (holdsChoice(kept)) {
            // A kept choice that is not in the list gives no entry at all, not the first one.
            // Among equal ids the last wins: kept 7 with ids 3, 7, 7 gives index 2.
            std::optional<std::size_t> match;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i]->id.toNumber() == kept.toNumber())
                    match = i;
            }
            return match;
        }
    }
    if (entries.empty())
        return std::nullopt;
    return 0;
}

void ComboBoxSender::choose(std::string const& title, rt::Value const& id)
{
    if (m_title)
        m_title->setUp(title);
    // Never reset, so a later failed load does not mark a field that already has a choice.
    m_chosen = true;
    error(setObj(name(), id.toNumber()));
}

void ComboBoxSender::Connectoin_Error(RestZorvEvent&)
{
    auto const* held = list(lowerName());
    if (!held)
        return;
    // The same caller runs again, so the listeners added for it still serve and the field goes on
    // waiting.
    held->caller->reLoad();
    if (!m_chosen)
        markWithoutChoice();
}

void ComboBoxSender::Server_Error(RestZorvEvent& event)
{
    ComboManager::Server_Error(event);
    if (!m_chosen)
        markWithoutChoice();
}

void ComboBoxSender::markWithoutChoice() { error(markUnchosen(name())); }

void ComboBoxSender::openSelector()
{
    if (!m_inUse)
        return;
    // The selector may answer after the field is gone; the weak reference then drops the answer.
    Hints::selector(m_inUse->title, "", m_inUse->buttons(), [weak = weak_from_this()](PopMenuEvent& answer) {
        if (auto field = std::static_pointer_cast<ComboBoxSender>(weak.lock()))
            field->picked(answer);
    });
}

void ComboBoxSender::picked(PopMenuEvent& answer) { choose(answer.buttonTitle, answer.buttonID); }

}
