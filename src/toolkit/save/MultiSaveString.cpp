#include "src/toolkit/save/MultiSaveString.h"

#include "src/host/AppRuntime.h"

#include "platform/core/Trace.h"
#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

#include <algorithm>
#include <cassert>

namespace app {

namespace {

    constexpr std::string_view valueKey = "value";

    std::vector<SharedId> s_registry;
    unsigned s_registryGeneration = 0;

}

std::shared_ptr<rt::LocalStore> MultiSaveString::openShared(std::string_view name)
{
    if (s_registryGeneration != AppRuntime::generation()) {
        s_registry.clear();
        s_registryGeneration = AppRuntime::generation();
    }
    auto found = std::find_if(s_registry.begin(), s_registry.end(),
        [name](SharedId const& entry) { return entry.sharedName == name; });
    if (found != s_registry.end())
        return found->SharedObj;
    auto store = AppRuntime::stores().open(name);
    s_registry.push_back({ .SharedObj = store, .sharedName = std::string(name) });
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
    m_store->set(valueKey, rt::Value::null());
    flush();
}

void MultiSaveString::Delete()
{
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
