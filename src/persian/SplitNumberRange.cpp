#include "src/persian/SplitNumberRange.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <vector>

namespace app {

std::string SplitNumberRange::split(const rt::Value& value, int groupSize, std::string_view separator,
    std::string_view direction, SplitOptions options)
{
    std::string text = value.toText();
    bool fromRight = direction == RIGHT;
    if ((!fromRight && direction != LEFT) || groupSize < 1)
        return text;

    // Groups are cut by position (never by erasing from the front), so small groups stay linear.
    std::u32string codePoints = rt::Utf8::decode(text);
    auto size = static_cast<size_t>(groupSize);
    std::vector<std::u32string_view> groups;
    std::u32string_view rest = codePoints;
    while (rest.size() > size) {
        if (fromRight) {
            groups.push_back(rest.substr(rest.size() - size));
            rest.remove_suffix(size);
        } else {
            groups.push_back(rest.substr(0, size));
            rest.remove_prefix(size);
        }
    }
    if (!rest.empty())
        groups.push_back(rest);
    if (fromRight)
        std::reverse(groups.begin(), groups.end());
    if (options.reverse)
        std::reverse(groups.begin(), groups.end());

    std::string joined;
    joined.reserve(text.size() + groups.size() * separator.size());
    for (size_t index = 0; index < groups.size(); ++index) {
        if (index > 0)
            joined += separator;
        for (char32_t codePoint : groups[index])
            rt::Utf8::append(joined, codePoint);
    }
    return joined;
}

}
