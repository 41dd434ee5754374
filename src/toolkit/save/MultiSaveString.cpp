/*
 * Keeps a single text in a named store, with a registry in the AppContext that hands the same open
 * store to each instance set up on that name. setup() must come before reading or writing. A call
 * without it stops at the assert in debug builds; with asserts disabled, reading gives the empty
 * text and writing does nothing.
 */
#include "src/toolkit/save/MultiSaveString.h"

#include "src/host/AppContext.h"

#include "platform/core/Trace.h"
#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

#include <algorithm>
#include <cassert>

namespace app {

namespace {

    constexpr std::string_view valueKey = "value";

    // The stores opened so far in the run, one per name.
    struct SharedStores {
        std::vector<SharedId> registry;
    };

}

// Searches the registry by name and opens the store on the first request; the entry's shared
// pointer keeps it open afterwards.
std::shared_ptr<rt::LocalStore> MultiSaveString::openShared(std::string_view name)
{
    auto& context = AppContext::current();
    auto& registry = context.facadeState<SharedStores>().registry;
    auto found = std::find_if(
        registry.begin(), registry.end(), [name](SharedId const& entry) { return entry.sharedName == name; });
    if (found != registry.end())
        return found->SharedObj;
    auto store = context.stores().open(name);
    registry.push_back({ .SharedObj = store, .sharedName = std::string(name) });
    return store;
}

void MultiSaveString::setup(std::string_view name) { m_store = openShared(name); }

std::string MultiSaveString::value() const
{
    assert(m_store && "MultiSaveString::setup comes first");
    if (!m_store)
        return {};
    rt::Value const& stored = m_store->get(valueKey);
    return stored.isNullish() ? std::string() : stored.toText();
}

void MultiSaveString::setValue(std::string_view text)
{
    assert(m_store && "MultiSaveString::setup comes first");
    if (!m_store)
        return;
    m_store->set(valueKey, text);
    flush();
}

void MultiSaveString::Clear()
{
    assert(m_store && "MultiSaveString::setup comes first");
    if (!m_store)
        return;
    // The key stays, holding null, whereas Delete() takes the key away; value() gives the empty
    // text for both.
    m_store->set(valueKey, rt::Value::null());
    flush();
}

void MultiSaveString::Delete()
{
    // Without setup() this does nothing, with no assert.
    if (m_store)
        m_store->remove(valueKey);
}

void MultiSaveString::flush()
{
    auto written = m_store->flush();
    if (!written)
        rt::trace("MultiSaveString could not write " + m_store->name() + ": " + written.error().message);
}

}
