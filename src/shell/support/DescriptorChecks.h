#pragma once

#include <string>
#include <string_view>

namespace app {

struct DescriptorCheckOptions {
    bool deepLinks = false;
    bool developerPage = false;
};

// The start-up checks that the app's build is complete: the descriptor entries the app needs
// on the platform it runs on, and a drawable developer page when one is asked for. Each failed
// check adds a developer-facing message; the empty text means the build is complete.
class DescriptorChecks {
public:
    DescriptorChecks() = delete;

    static std::string collect(DescriptorCheckOptions options);
    // The part of the app id after its last ".".
    static std::string urlScheme(std::string_view appId);
    static std::string androidBlock(std::string_view scheme);
    static std::string iosBlock(std::string_view appId, std::string_view scheme);
    static constexpr std::string_view highResolutionEntry
        = "<requestedDisplayResolution>high</requestedDisplayResolution>";

private:
    // Empty when a developer page can be built, else what to do and why it failed.
    static std::string developerPageProblem();
};

}
