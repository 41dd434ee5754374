#pragma once

#include "platform/core/Record.h"
#include "platform/core/ValueObject.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app {

// What the form fields share for the run: the value store, the record bound to it, the
// fields' error flags, the error table and the names that are never in error.
struct FormState {
    FormState();

    static FormState& current();

    rt::ValueObject store;
    std::shared_ptr<rt::Record> record;
    std::vector<std::pair<std::string, bool>> errorFlags;
    // Name to code, in the order the names were first checked.
    std::vector<std::pair<std::string, int>> errorTable;
    // The names in the order their fields were placed.
    std::vector<std::string> fieldOrder;
    std::vector<std::string> ignoreList;
};

}
