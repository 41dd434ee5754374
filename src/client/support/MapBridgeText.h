#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app::support {

// The inside of a double-quoted script string holding the text: quotes, backslashes, "%",
// angle brackets, ampersands, apostrophes, control characters and the two line separators
// become \u escapes, so neither the script nor any percent-decoding of a "javascript:" URL
// can read a value as code.
std::string scriptStringOf(std::string_view text);

// The map page's report in a location: the text after the first "?~", up to a further "?~".
std::optional<std::string> reportOf(std::string_view location);
// The location without its report.
std::string_view pageOf(std::string_view location);

// The address prefix the map's tile images share: the tile address up to its first
// placeholder, when that names an http or https host; empty otherwise.
std::string tileImagePrefix(std::string_view tileAddress);

// The nine escapes the page writes for JSON punctuation, decoded in their fixed order
// (upper-case digits only; every other percent sequence stays).
std::string decodeReport(std::string text);

}
