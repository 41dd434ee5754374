#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// Whole text files in UTF-8.
class TextFile {
public:
    TextFile() = delete;

    // The text without a leading byte-order mark; the empty text (and a trace line) for a
    // file that cannot be read.
    static std::string load(std::filesystem::path const& file);
    // Replaces the file atomically; the empty text on success, else the failure.
    static std::string save(std::filesystem::path const& file, std::string_view text);
    // A file of the app's read-only folder, "Data/config.xml" for example.
    static std::filesystem::path inAppFolder(std::string_view relative);
};

}
