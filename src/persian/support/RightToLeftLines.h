#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/StyledText.h"

namespace rt {
class TextField;
}

namespace app::support {

struct LineBreakOptions {
    bool justify { true };
    std::uint32_t maxLines { 4294967295u };
};

// Fills the field with shaped paragraphs (field HTML in visual order) broken into lines that
// fit its width, measured from each paragraph's right end, where reading starts; lines but
// the last of a paragraph are widened with spaces when asked. Wrapping stays off.
// The line widened by `count` spaces over its word gaps: the n-th space goes after word
// floor((words - 1) * 0.9 * n) mod (words - 1), counted from the left, so the rightmost word
// gets none. An added space takes the format of the character before it.
rt::StyledText widenedLine(rt::StyledText const& line, std::size_t count);

void fillWithRightToLeftLines(
    rt::TextField&, std::vector<std::string> const& shapedParagraphs, LineBreakOptions);

}
