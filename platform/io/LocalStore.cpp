/*
 * Keeps one store's values in memory and rewrites its whole file on each flush. The constructor
 * loads the file once; after that, reads and changes touch only memory, and m_unwritten tells
 * whether the file is behind. StoreFormat is the format in both directions.
 */
#include "platform/io/LocalStore.h"

#include "platform/core/Trace.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/io/StoreFormat.h"

namespace rt {

namespace fs = std::filesystem;

LocalStore::LocalStore(fs::path file, std::string name)
    : m_file(std::move(file))
    , m_name(std::move(name))
{
    load();
}

void LocalStore::load()
{
    if (!Files::exists(m_file))
        return;
    auto bytes = Files::read(m_file);
    if (!bytes.isOk()) {
        trace("Store", m_name, "could not be read, it opens empty:", bytes.error().message);
        return;
    }
    auto const& data = bytes.value();
    auto values = StoreFormat::decode({ reinterpret_cast<char const*>(data.data()), data.size() });
    if (!values) {
        moveAside();
        return;
    }
    // Assigned directly and not through set, so a freshly loaded store has no unwritten changes.
    m_values = std::move(*values);
}

// Keeps a corrupt file under a new name, so that the next write cannot destroy it.
void LocalStore::moveAside()
{
    fs::path aside;
    // Takes the first free number: with .corrupt-1 present, the file becomes .corrupt-2.
    for (int attempt = 1;; ++attempt) {
        aside = m_file;
        aside += ".corrupt-" + std::to_string(attempt);
        if (!Files::exists(aside))
            break;
    }
    std::error_code code;
    fs::rename(m_file, aside, code);
    if (code)
        trace("Store", m_name, "is corrupt and opens empty; it could not be moved aside:", code.message());
    else
        trace("Store", m_name, "is corrupt and opens empty; the old file is kept as", aside.string());
}

void LocalStore::set(std::string_view key, Value value)
{
    m_values.set(key, std::move(value));
    m_unwritten = true;
}

bool LocalStore::remove(std::string_view key)
{
    bool removed = m_values.remove(key);
    // Removing a missing key changes nothing, but it must not clear the mark of an earlier change.
    m_unwritten = m_unwritten || removed;
    return removed;
}

void LocalStore::clear()
{
    m_values = {};
    m_unwritten = true;
}

Result<void, FileError> LocalStore::flush()
{
    std::string text = StoreFormat::encode(m_values);
    std::error_code ignored;
    fs::create_directories(m_file.parent_path(), ignored);
    auto written
        = AtomicFile::write(m_file, { reinterpret_cast<std::uint8_t const*>(text.data()), text.size() });
    // A failed write keeps the mark, so a later LocalStores::flushAll tries this store again.
    if (written)
        m_unwritten = false;
    return written;
}

Result<void, FileError> LocalStore::write(std::string_view key, Value value)
{
    set(key, std::move(value));
    return flush();
}

}
