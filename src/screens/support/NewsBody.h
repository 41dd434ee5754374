#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The body markup of a news item as the page shows it: texts and inline pictures in order.
// Every ">" becomes "/>" (the service leaves its tags open), the result is read as the children
// of one element, and each child gives its text and, for a data address in `src`, the decoded
// picture. The markup is read as plain XML: a document type is never read and no entity but
// the predefined ones is expanded. A body that still does not read shows as one text without
// its tags.
class NewsBody {
public:
    struct Piece {
        std::string text {};
        std::vector<std::uint8_t> picture {};
    };

    NewsBody() = delete;

    static std::vector<Piece> read(std::string_view body);
    // The Base64 part of a data address (after its first comma); empty without a comma.
    static std::string_view dataOf(std::string_view address);
    static std::string withoutTags(std::string_view markup);
};

}
