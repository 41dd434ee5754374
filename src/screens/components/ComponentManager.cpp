/*
 * Carries a field's value through the form state that all instances share: into the store, through
 * JSON text into the typed record, then through the check, the name's error flag and a bubbling
 * event. Because that state is not held per instance, a write by one field is visible to the
 * others at once. The record is optional: without one, values are still stored, checked and
 * announced, and setup() copies the store into the record once it arrives.
 */
#include "src/screens/components/ComponentManager.h"

#include "src/screens/components/ComponentManagerEvent.h"
#include "src/screens/support/FormState.h"
#include "src/toolkit/JSONParser.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Number.h"

#include <algorithm>

namespace app {

namespace {

    // One value as the record receives it from the store's JSON text. A real-number field
    // that gets null stays unset (NaN) instead of becoming 0, so a position or a count nobody
    // gave survives the store's round trip as "not given".
    void bindValue(rt::Record& record, std::string const& name, rt::Value const& value)
    {
        auto const* field = record.recordType().find(name);
        if (!field)
            return;
        // The trip through text gives the record a value detached from the store's. JSON has no
        // NaN, which is why null has to be turned back below.
        rt::Value travelled = JSONParser::read(JSONParser::stringify(value));
        if (field->kind == rt::FieldKind::Real && travelled.isNull() && !field->readOnly) {
            field->set(record, rt::NaN);
            return;
        }
        JSONParser::bindField(record, *field, travelled);
    }

    // Runs before a list is bound, so the new entries start from an empty list whatever the record
    // held. Names that are not list fields are left alone.
    void emptyList(rt::Record& record, std::string const& name)
    {
        auto const* field = record.recordType().find(name);
        if (!field || field->kind != rt::FieldKind::List || !field->list)
            return;
        if (rt::ValueList* list = field->list(record))
            list->clear();
    }

}

ComponentManager::ComponentManager()
    : m_filedCorrect(Obj::get("filedCorrect_mc", this))
{
    m_subscriptions.add(addEventListener(rt::EventType::Added, [this](rt::Event& event) {
        // The target test skips events about children; m_placed keeps a field that is moved to
        // another parent from starting up twice.
        if (event.target() != this || m_placed)
            return;
        m_placed = true;
        // The name takes its place in the error order before placed() runs, so fields added in
        // there rank after this one.
        ErrorManager::placeField(name());
        placed();
    }));
}

ComponentManager::~ComponentManager() = default;

void ComponentManager::setup(std::shared_ptr<rt::Record> catcherObject, rt::Value const& defultValue)
{
    auto& state = FormState::current();
    state.record = std::move(catcherObject);
    // Undefined keeps the store as it is, while a defined value that is not an object, such as
    // null, empties it.
    if (!defultValue.isUndefined()) {
        rt::Value copy = JSONParser::read(JSONParser::stringify(defultValue));
        state.store = copy.isObject() ? std::move(copy.asObject()) : rt::ValueObject();
    }
    bindStore();
}

// Store names the record has no field for are skipped, and record fields missing from the store
// keep their value.
void ComponentManager::bindStore()
{
    auto& state = FormState::current();
    if (!state.record)
        return;
    for (std::size_t i = 0; i < state.store.size(); ++i)
        bindValue(*state.record, state.store.keyAt(i), state.store.valueAt(i));
}

bool ComponentManager::setObj(std::string const& name, rt::Value value, std::string_view type)
{
    auto& state = FormState::current();
    // 1. to 3. Only the written key changes, so only it is bound: the rest of the record
    // already holds the store.
    bool const isList = value.isList();
    // This move is why isList was read first; the steps below read the value back from the store.
    state.store.set(name, std::move(value));
    if (state.record) {
        if (isList)
            emptyList(*state.record, name);
        bindValue(*state.record, name, *state.store.find(name));
    }
    // 4. to 7.
    bool const failed = m_errorManager.chekError(&state.store, name, type);
    // The flag is set before the event goes out, so a listener that asks finedError() gets the
    // outcome of this write.
    setFlag(name, failed);
    announce(name, type);
    return failed;
}

bool ComponentManager::setRecordList(std::string const& name, rt::ValueList list, std::string_view type)
{
    auto& state = FormState::current();
    // An older copy left by setObj must go first, or bindStore() would write it into the record
    // here and on later calls.
    state.store.remove(name);
    rt::Value value(std::move(list));
    bool const failed = m_errorManager.chekValue(value, name, type);
    if (state.record) {
        bindStore();
        emptyList(*state.record, name);
        bindValue(*state.record, name, value);
    }
    setFlag(name, failed);
    announce(name, type);
    return failed;
}

bool ComponentManager::markUnchosen(std::string const& name)
{
    // Null under a name that is not ignored gives filedEmptyId, or pric2 for "Price2". Store and
    // record keep their old value and no event is sent.
    bool const failed = m_errorManager.chekValue(rt::Value::null(), name, {});
    setFlag(name, failed);
    return failed;
}

rt::Value ComponentManager::getObj(std::string const& name) const
{
    rt::Value const* value = FormState::current().store.find(name);
    return value ? *value : rt::Value();
}

// setObj() does not touch the mark; the caller passes its result on, as in error(setObj(...)).
void ComponentManager::error(bool failed)
{
    if (m_filedCorrect)
        m_filedCorrect->setVisible(failed);
}

std::shared_ptr<rt::Record> const& ComponentManager::obj() const { return FormState::current().record; }

std::vector<ErrorItem> ComponentManager::errorlist() const { return m_errorManager.getError(); }

// Reads the flags, not the error table, so clearing the table leaves this answer unchanged. Before
// the first check it is false.
bool ComponentManager::finedError() const
{
    auto const& flags = FormState::current().errorFlags;
    return std::ranges::any_of(flags, [](auto const& flag) { return flag.second; });
}

void ComponentManager::resetData() { FormState::current().store = rt::ValueObject(); }

void ComponentManager::setFlag(std::string const& name, bool failed)
{
    auto& flags = FormState::current().errorFlags;
    auto entry = std::ranges::find(flags, name, &std::pair<std::string, bool>::first);
    if (entry != flags.end())
        entry->second = failed;
    else
        flags.emplace_back(name, failed);
}

void ComponentManager::announce(std::string const& name, std::string_view type)
{
    ComponentManagerEvent event(ComponentManagerEvent::CHANG, name, std::string(type), true);
    dispatchEvent(event);
}

}
