#pragma once

#include <string>

namespace app {

// One paragraph of a text page: a text, a picture address, or both.
class ParagData {
public:
    ParagData(std::string content, std::string imageURL)
        : content(std::move(content))
        , imageURL(std::move(imageURL))
    {
    }

    std::string content;
    std::string imageURL;

    std::string toString() const { return "[content = " + content + " , imageURL = " + imageURL + "]"; }
};

}
