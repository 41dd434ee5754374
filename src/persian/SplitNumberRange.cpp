#include "src/persian/SplitNumberRange.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <vector>

namespace app {

std::string SplitNumberRange::split(rt::Value const& value, int groupSize, std::string_view separator,
    std::string_view direction, SplitOptions options)
{
    std::string text = value.toText();
    bool fromRight = direction == RIGHT;
    if ((!fromRight && direction != LEFT) || groupSize < 1)
        return text;

    // Groups are found by arithmetic on positions (never by cutting the text), so small
    // groups stay linear. Group k of `count` runs left to right; only the leftmost group is
    // short when counting from the right, only the rightmost when counting from the left.
    std::u32string codePoints = rt::Utf8::decode(text);
    auto size = static_cast<size_t>(groupSize);
    size_t length = codePoints.size();
    size_t count = (length + size - 1) / size;
    size_t head = fromRight ? length - (count - 1) * size : size;
    auto startOf = [&](size_t k) { return k == 0 ? 0 : (fromRight ? head + (k - 1) * size : k * size); };

    std::string joined;
    joined.reserve(text.size() + count * separator.size());
    for (size_t j = 0; j < count; ++j) {
        size_t k = options.reverse ? count - 1 - j : j;
        if (j > 0)
            joined += separator;
        size_t end = k + 1 == count ? length : startOf(k + 1);
        for (size_t i = startOf(k); i < end; ++i) {
            if (codePoints[i] < 0x80)
                joined.push_back(static_cast<char>(codePoints[i]));
            else
                rt::Utf8::append(joined, codePoints[i]);
        }
    }
    return joined;
}

}
