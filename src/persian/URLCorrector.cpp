/*
 * Tidies a URL without parsing it; empty or all-space input returns early, since substr would
 * throw on the npos start.
 */
#include "src/persian/URLCorrector.h"

#include <algorithm>

namespace app {

std::string URLCorrector::correct(std::string_view url)
{
    size_t first = url.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    size_t last = url.find_last_not_of(' ');
    std::string cleaned(url.substr(first, last - first + 1));
    std::replace(cleaned.begin(), cleaned.end(), '\\', '/');
    return cleaned;
}

}
