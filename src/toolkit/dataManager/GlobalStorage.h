#pragma once

#include "src/toolkit/JSONParser.h"

#include "platform/core/Result.h"
#include "platform/core/Value.h"
#include "platform/io/FileError.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class LocalStore;
}

namespace app {

enum class Flush { Now, Later };

// The app-wide store "MyGlobalStorage" for loose values, opened on first use.
class GlobalStorage {
public:
    static constexpr std::string_view storeName = "MyGlobalStorage";

    // Null when the key is unset or holds null.
    static rt::Value load(std::string_view id);
    // A failed write to disk reaches the caller.
    static rt::Result<void, rt::FileError> save(
        std::string_view id, rt::Value value, Flush flush = Flush::Now);

    // The stored JSON text bound onto the target; null when the key is unset.
    template <typename R> static std::shared_ptr<R> loadObject(std::string_view id, std::shared_ptr<R> target)
    {
        auto text = storedText(id);
        if (!text)
            return nullptr;
        return JSONParser::parse(*text, std::move(target));
    }
    static std::optional<std::vector<std::uint32_t>> loadObject2(std::string_view id);
    static rt::Result<void, rt::FileError> saveObject(
        std::string_view id, rt::Value const& value, Flush flush = Flush::Now);

    // Removes the key without writing to disk.
    static void Delete(std::string_view id);
    // Sets the key to null and writes to disk.
    rt::Result<void, rt::FileError> Clear(std::string_view id);

private:
    static rt::LocalStore& store();
    static std::optional<std::string> storedText(std::string_view id);
};

}
