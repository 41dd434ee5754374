#pragma once

#include "platform/core/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The web-service caller's view of the answer cache: keys made of the endpoint name, the
// request's JSON text without quotes and brackets, and the base URL.
class RestServiceSaver {
public:
    RestServiceSaver() = delete;

    static std::string key(std::string_view endpoint, std::string_view parameters);
    static std::optional<std::string> load(std::string_view endpoint, std::string_view parameters);
    // True when no answer for the key was saved after the limit.
    static bool isExpired(std::string_view endpoint, std::string_view parameters, rt::Date const& limit);
    static void save(std::string_view endpoint, std::string_view parameters, std::string_view answer);
};

}
