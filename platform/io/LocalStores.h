#pragma once

#include "platform/core/Result.h"
#include "platform/io/FileError.h"
#include "platform/io/LocalStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

// Opens stores by name and scope path under one folder. Opening the same name and scope
// again gives the same store, so every holder sees the same values at once.
class LocalStores {
public:
    explicit LocalStores(std::filesystem::path folder);

    // An empty scope is the app's default scope; "/" is the app-wide one.
    std::shared_ptr<LocalStore> open(std::string_view name, std::string_view scope = {});
    std::filesystem::path fileOf(std::string_view name, std::string_view scope = {}) const;
    // Writes every open store with unwritten changes; the first failure is reported, and the
    // other stores are still written.
    Result<void, FileError> flushAll();

private:
    std::filesystem::path m_folder;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<LocalStore>> m_open;
};

}
