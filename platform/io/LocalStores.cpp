#include "platform/io/LocalStores.h"

namespace rt {

namespace {

    // Any name becomes one safe file name: bytes outside [A-Za-z0-9_-] are written as %XX.
    std::string fileNameOf(std::string_view text)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        if (text.empty())
            return "%";
        std::string name;
        for (unsigned char c : text) {
            bool isPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-';
            if (isPlain) {
                name.push_back(static_cast<char>(c));
            } else {
                name.push_back('%');
                name.push_back(hex[c >> 4]);
                name.push_back(hex[c & 15]);
            }
        }
        return name;
    }

}

LocalStores::LocalStores(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
}

std::filesystem::path LocalStores::fileOf(std::string_view name, std::string_view scope) const
{
    std::string scopeFolder = scope.empty() ? "default" : "scope-" + fileNameOf(scope);
    return m_folder / scopeFolder / (fileNameOf(name) + ".store");
}

Result<void, FileError> LocalStores::flushAll()
{
    Result<void, FileError> outcome {};
    for (auto const& [key, store] : m_open) {
        if (!store->hasUnwrittenChanges())
            continue;
        auto written = store->flush();
        if (!written && outcome)
            outcome = written;
    }
    return outcome;
}

std::shared_ptr<LocalStore> LocalStores::open(std::string_view name, std::string_view scope)
{
    auto key = std::make_pair(std::string(name), std::string(scope));
    auto& store = m_open[key];
    if (!store)
        store = std::make_shared<LocalStore>(fileOf(name, scope), key.first);
    return store;
}

}
