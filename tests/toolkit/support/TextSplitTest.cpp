/*
 * Checks that splitting text at a separator keeps the empty pieces too.
 */
#include "src/toolkit/support/TextSplit.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

TEST(TextSplit, keepsEveryPieceBetweenSeparators)
{
    using Pieces = std::vector<std::string_view>;
    struct Case {
        std::string_view text;
        Pieces pieces;
    };
    // N separators give N + 1 pieces: the three colons of "a::b:" yield four, and empty text still
    // yields one empty piece.
    const Case cases[] = {
        { "09:07:02", { "09", "07", "02" } },
        { "", { "" } },
        { ":", { "", "" } },
        { "a::b:", { "a", "", "b", "" } },
        { "no separator", { "no separator" } },
    };
    for (Case const& one : cases)
        EXPECT_EQ(app::splitAt(one.text, ':'), one.pieces) << one.text;
}
