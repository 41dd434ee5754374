#pragma once

#include "platform/core/Value.h"

#include <string>

namespace app {

// The request record's JSON text, the POST body and the parameter part of cache keys.
class RestFullJSONParser {
public:
    RestFullJSONParser() = delete;

    static std::string stringify(rt::Value const& record);
};

}
