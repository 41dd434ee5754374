#pragma once

#include <string_view>

namespace rt {
class EventLoop;
}

namespace app {

// Timing lines for the answer cache: "• <id> : <milliseconds since the app
// started>".
class TimeTracer {
public:
    static void tr(std::string_view id, rt::EventLoop const& loop);
};

} // namespace app
