#pragma once

#include "platform/core/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The answer cache: raw web-service answers by key, in the database folder "DB" of app
// storage. Reads are synchronous and go to the snapshot "saves2" taken at the first use of a
// run; writes go one at a time through a queue to "updatedSaves" on the asynchronous
// connection; what was saved in this run is served from memory.
class SavedDatas2 {
public:
    static constexpr std::string_view folderName = "DB";
    static constexpr std::string_view readFileName = "saves2";
    static constexpr std::string_view writeFileName = "updatedSaves";
    static constexpr std::string_view defaultTableName = "SAVED_DATA";

    SavedDatas2() = delete;

    // Opens the database at the first call of a run; later calls only check the table when
    // asked to.
    static void setUp(bool checkTable = false);
    // The newest answer for the key; with a limit, only one saved after it (at or after it
    // for answers of earlier runs).
    static std::optional<std::string> load(std::string_view id, std::optional<rt::Date> limit = std::nullopt);
    static std::optional<std::string> loadIfNewer(
        std::string_view id, std::optional<rt::Date> limit = std::nullopt);
    static void save(std::string_view id, std::string_view data);
    // The table becomes "SAVED_DATA" followed by the suffix. A suffix of anything but
    // letters, digits and "_" is refused (false).
    static bool setTableName(std::string_view suffix = "");

    // The date of the answer the last successful read gave (milliseconds since the epoch).
    static double savedDate();
    // Answers waiting to be written (for tests and benchmarks).
    static std::size_t pendingWrites();
};

}
