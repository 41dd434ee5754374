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

    std::u32string rest = rt::Utf8::decode(text);
    auto size = static_cast<size_t>(groupSize);
    std::vector<std::u32string> groups;
    while (rest.size() > size) {
        if (fromRight) {
            groups.push_back(rest.substr(rest.size() - size));
            rest.resize(rest.size() - size);
        } else {
            groups.push_back(rest.substr(0, size));
            rest.erase(0, size);
        }
    }
    if (!rest.empty())
        groups.push_back(rest);
    if (fromRight)
        std::reverse(groups.begin(), groups.end());
    if (options.reverse)
        std::reverse(groups.begin(), groups.end());

    std::string joined;
    for (size_t index = 0; index < groups.size(); ++index) {
        if (index > 0)
            joined += separator;
        joined += rt::Utf8::encode(groups[index]);
    }
    return joined;
}

}
