/*
 * Keeps the back stack in the current AppContext and turns a link's level into the number of
 * entries dropped before the link is pushed. Access to the entries goes through resetHistory,
 * which puts the home link in at first use, while backAvailable and length only look. lastPage
 * saves a copy of the stack, which undoLastPageHisotry can restore until the next push or reset.
 */
#include "src/shell/contents/History.h"

#include "src/host/AppContext.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/Contents.h"

#include <algorithm>

namespace app {

History::State& History::state() { return AppContext::current().facadeState<State>(); }

void History::pushHistory(LinkData link)
{
    state().lastPopedHistory.reset();
    auto& stack = resetHistory();
    std::int32_t level = link.level;
    if (level == -2) {
        if (!stack.empty())
            stack.pop_back();
    } else if (level >= 0) {
        // With home, A and B on the stack, level 1 keeps home and the link lands at index 1. Level
        // 0 replaces even home, and a level past the end drops nothing.
        if (static_cast<std::size_t>(level) < stack.size())
            stack.resize(static_cast<std::size_t>(level));
    } else if (level < -2) {
        // Widened before the sign change, because the lowest 32-bit value has no positive
        // counterpart.
        auto drop = std::min<std::size_t>(
            stack.size(), static_cast<std::size_t>(-static_cast<std::int64_t>(level)));
        stack.resize(stack.size() - drop);
    }
    stack.push_back(std::move(link));
}

void History::reset()
{
    state().history = std::vector<LinkData> { Contents::homeLink() };
    state().lastPopedHistory.reset();
}

bool History::backAvailable() { return state().history && state().history->size() > 1; }

std::size_t History::length() { return state().history ? state().history->size() : 0; }

std::shared_ptr<AppEventContent> History::lastPage()
{
    auto& stack = resetHistory();
    state().lastPopedHistory = stack;
    if (stack.size() > 1) {
        stack.pop_back();
        return std::make_shared<AppEventContent>(
            stack.back(), AppEventContentOptions { .skipHistory = true });
    }
    return std::make_shared<AppEventContent>(
        Contents::homeLink(), AppEventContentOptions { .skipHistory = true });
}

bool History::undoLastPageHisotry()
{
    if (!state().lastPopedHistory)
        return false;
    state().history = state().lastPopedHistory;
    return true;
}

std::vector<LinkData> const& History::history() { return resetHistory(); }

std::vector<LinkData>& History::resetHistory()
{
    if (!state().history)
        reset();
    return *state().history;
}

}
