#pragma once

#include "src/shell/contents/LinkData.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace app {

class AppEventContent;

// The back stack: links by their history level (-1 pushes, -2 replaces the top, n keeps the
// first n entries, below -2 drops that many), the home link at the bottom.
class History {
public:
    History() = delete;

    static void pushHistory(LinkData link);
    static void reset();
    static bool backAvailable();
    static std::size_t length();
    // Pops the top entry and gives the event that shows the new top (history skipped); the
    // event for the home link when nothing is left to pop.
    static std::shared_ptr<AppEventContent> lastPage();
    // Puts back the stack as it was before the last lastPage.
    static bool undoLastPageHisotry();
    static std::vector<LinkData> const& history();

private:
    struct State {
        std::optional<std::vector<LinkData>> history;
        std::optional<std::vector<LinkData>> lastPopedHistory;
    };
    static State& state();
    static std::vector<LinkData>& resetHistory();
};

}
