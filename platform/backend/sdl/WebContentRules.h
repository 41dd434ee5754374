#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// The engine's content rules (WebKit's content-blocker JSON) for a web view's policy: file
// URLs only under the folders (when any are given), and nothing remote but the prefixes (when
// given). Empty when nothing is restricted.
std::string webContentRules(std::vector<std::filesystem::path> const& fileFolders,
    std::optional<std::vector<std::string>> const& remotePrefixes);

}
