#include "src/shell/contents/History.h"

#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/Contents.h"

#include <algorithm>

namespace app {

void History::pushHistory(LinkData link)
{
    s_lastPopedHistory.reset();
    resetHistory();
    auto& stack = *s_history;
    std::int32_t level = link.level;
    if (level == -2) {
        if (!stack.empty())
            stack.pop_back();
    } else if (level >= 0) {
        if (static_cast<std::size_t>(level) < stack.size())
            stack.resize(static_cast<std::size_t>(level));
    } else if (level < -2) {
        auto drop = std::min<std::size_t>(
            stack.size(), static_cast<std::size_t>(-static_cast<std::int64_t>(level)));
        stack.resize(stack.size() - drop);
    }
    stack.push_back(std::move(link));
}

void History::reset()
{
    s_history = std::vector<LinkData> { Contents::homeLink() };
    s_lastPopedHistory.reset();
}

void History::forget()
{
    s_history.reset();
    s_lastPopedHistory.reset();
}

bool History::backAvailable() { return s_history && s_history->size() > 1; }

std::size_t History::length() { return s_history ? s_history->size() : 0; }

std::shared_ptr<AppEventContent> History::lastPage()
{
    resetHistory();
    s_lastPopedHistory = s_history;
    if (s_history->size() > 1) {
        s_history->pop_back();
        return std::make_shared<AppEventContent>(
            s_history->back(), AppEventContentOptions { .skipHistory = true });
    }
    return std::make_shared<AppEventContent>(
        Contents::homeLink(), AppEventContentOptions { .skipHistory = true });
}

bool History::undoLastPageHisotry()
{
    if (!s_lastPopedHistory)
        return false;
    s_history = s_lastPopedHistory;
    return true;
}

std::vector<LinkData> const& History::history()
{
    resetHistory();
    return *s_history;
}

void History::resetHistory()
{
    if (!s_history)
        reset();
}

}
