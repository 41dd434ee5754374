#pragma once

#include "src/shell/contents/DynamicPage.h"
#include "src/shell/contents/ParagData.h"

#include <vector>

namespace app {

struct ParagLayoutOptions {
    bool htmlLinks = false;
    int linkColor = -1;
    bool generateLinks = true;
    bool justify = true;
    bool useCash = false;
};

// An article page: paragraphs of text and pictures in a rectangle, each picture at the full
// width and three quarters of it high, the text continuing below it. The content starts a
// margin below the top of the rectangle, so the first line never touches its edge.
class ParagPage : public DynamicPage {
public:
    static constexpr double topMargin = 24;

    ParagPage();

    void setUpParag(
        rt::Rectangle const& area, std::vector<ParagData> const& paragraphs, ParagLayoutOptions options = {});
};

}
