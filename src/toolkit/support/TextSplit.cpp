/*
 * Cuts text at each separator by shrinking a view from the front, so no characters are copied.
 */
#include "src/toolkit/support/TextSplit.h"

namespace app {

std::vector<std::string_view> splitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    while (true) {
        auto const at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        // npos also serves as the length above, so the last piece runs to the end.
        if (at == std::string_view::npos)
            return pieces;
        text.remove_prefix(at + 1);
    }
}

}
