#pragma once

#include "src/toolkit/save/SharedId.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One text per store name, under the key "value" of a store of its own. Every instance set
// up on the same name shares the one open store.
class MultiSaveString {
public:
    void setup(std::string_view name);

    // The empty text when unset or null.
    std::string value() const;
    // Writes to disk at once; a failed write is only traced and the value stays in memory.
    void setValue(std::string_view text);
    void Clear();
    // Removes the value without writing to disk.
    void Delete();

private:
    static std::shared_ptr<rt::LocalStore> openShared(std::string_view name);
    void flush();

    std::shared_ptr<rt::LocalStore> m_store;
};

}
