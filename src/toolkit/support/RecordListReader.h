#pragma once

#include "platform/core/Record.h"

#include <memory>
#include <string_view>
#include <vector>

namespace app {

// Reads a JSON list of objects straight onto new records of one type, without building the
// whole document first: the hot path of binding web-service answers onto a typed vector.
// Each key of an element is bound as JSONParser binds a record's keys. Throws rt::JsonError
// on malformed text; nothing is handed out before the whole text has been read.
class RecordListReader {
public:
    struct Outcome {
        std::vector<std::shared_ptr<rt::Record>> records;
        bool wasList = false;
        bool wasNull = false;
    };

    static Outcome read(std::string_view text, rt::RecordType const& elementType);
};

}
