/*
 * Keeps loose values in one local store that belongs to the current app context. Plain values go
 * through load and save; objects are stored as JSON text by saveObject and read back through
 * storedText, so both sides must agree on that form.
 */
#include "src/toolkit/dataManager/GlobalStorage.h"

#include "src/host/AppContext.h"

#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

namespace app {

namespace {

    struct GlobalStorageState {
        std::shared_ptr<rt::LocalStore> store;
    };

    // With Flush::Later the result is success at once, as nothing is written to disk here and no
    // write error can show.
    rt::Result<void, rt::FileError> flushIfAsked(rt::LocalStore& store, Flush flush)
    {
        if (flush == Flush::Later)
            return {};
        return store.flush();
    }

}

rt::LocalStore& GlobalStorage::store()
{
    auto& context = AppContext::current();
    auto& state = context.facadeState<GlobalStorageState>();
    // Opened once per app context and then reused, because the state holder lives in the context.
    if (!state.store)
        state.store = context.stores().open(storeName, "/");
    return *state.store;
}

rt::Value GlobalStorage::load(std::string_view id)
{
    rt::Value const& value = store().get(id);
    // Callers get null for an unset key, never undefined.
    return value.isUndefined() ? rt::Value::null() : value;
}

rt::Result<void, rt::FileError> GlobalStorage::save(std::string_view id, rt::Value value, Flush flush)
{
    store().set(id, std::move(value));
    return flushIfAsked(store(), flush);
}

std::optional<std::string> GlobalStorage::storedText(std::string_view id)
{
    rt::Value const& value = store().get(id);
    if (value.isNullish())
        return std::nullopt;
    std::string text = value.toText();
    rt::trace("jsonObject : " + text);
    return text;
}

std::optional<std::vector<std::uint32_t>> GlobalStorage::loadObject2(std::string_view id)
{
    auto text = storedText(id);
    if (!text)
        return std::nullopt;
    rt::Value const list = JSONParser::read(*text);
    std::vector<std::uint32_t> numbers;
    numbers.reserve(list.size());
    // Stored JSON that is not a list gives an empty vector, whereas an unset or null key gives
    // nullopt.
    if (list.isList()) {
        for (rt::Value const& entry : list.asList())
            numbers.push_back(rt::toUint32(entry.toNumber()));
    }
    return numbers;
}

rt::Result<void, rt::FileError> GlobalStorage::saveObject(
    std::string_view id, rt::Value const& value, Flush flush)
{
    return save(id, JSONParser::stringify(value), flush);
}

void GlobalStorage::Delete(std::string_view id) { store().remove(id); }

rt::Result<void, rt::FileError> GlobalStorage::Clear(std::string_view id)
{
    // The key stays present with a null value, which load and storedText treat like an unset one.
    store().set(id, rt::Value::null());
    return store().flush();
}

}
