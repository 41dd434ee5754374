#pragma once

#include "platform/core/Result.h"
#include "tools/listing-service/ListingService.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace listing {

struct ServiceOptions {
    ServiceSettings settings {};
    std::optional<std::filesystem::path> portFile {};
    bool isHelp = false;
};

// The command line of zorv-listing-service.
class ServiceOptionsParser {
public:
    static constexpr int defaultPort = 47800;
    static std::string_view usage();
    static rt::Result<ServiceOptions> parse(std::vector<std::string> const& arguments);
    // $XDG_CACHE_HOME/zorvane or ~/.cache/zorvane, else the folder of the program.
    static std::filesystem::path defaultDatabase();
};

}
