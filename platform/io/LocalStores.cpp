#include "platform/io/LocalStores.h"

#include "platform/io/AtomicFile.h"

#include <array>
#include <functional>
#include <sodium.h>

namespace rt {

namespace {

    // A file name the system takes with ".store" and a temporary file's suffix added.
    constexpr std::size_t maxFileName = 200;

    std::string shortHash(std::string_view text)
    {
        std::array<unsigned char, 16> hash {};
        if (sodium_init() < 0)
            return std::to_string(std::hash<std::string_view> {}(text));
        crypto_generichash(hash.data(), hash.size(), reinterpret_cast<unsigned char const*>(text.data()),
            text.size(), nullptr, 0);
        static constexpr char hex[] = "0123456789abcdef";
        std::string result;
        for (unsigned char byte : hash) {
            result.push_back(hex[byte >> 4]);
            result.push_back(hex[byte & 15]);
        }
        return result;
    }

    // Any name becomes one safe file name: bytes outside [A-Za-z0-9_-] are written as %XX. A
    // name too long for the file system keeps its start and ends in "%~" and a hash of it all
    // ("%~" never comes out of the encoding, so the two forms cannot meet).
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
        if (name.size() > maxFileName)
            name = name.substr(0, maxFileName - 34) + "%~" + shortHash(text);
        return name;
    }

}

LocalStores::LocalStores(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
    // A write killed between its temporary file and the rename leaves the temporary file.
    std::error_code error;
    for (auto const& scope : std::filesystem::directory_iterator(m_folder, error)) {
        if (scope.is_directory(error))
            AtomicFile::removeLeftovers(scope.path());
    }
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
