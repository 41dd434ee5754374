#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace media {

// Writes an A5 PDF document of our own making with Cairo: on each page a band of the given
// colour across the top third, a dark frame with lines, and as many dots as the page number. Gives the reason
// on failure.
std::optional<std::string> writeDocument(
    std::filesystem::path const& file, int pageCount, std::uint32_t bandColour = 0x1F5E78);

}
