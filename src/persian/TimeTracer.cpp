/*
 * Writes one trace line that joins a bullet, the caller's id and the event loop's current time.
 */
#include "src/persian/TimeTracer.h"

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "platform/core/Trace.h"

#include <string>

namespace app {

void TimeTracer::tr(std::string_view id, rt::EventLoop const& loop)
{
    rt::trace(std::string("\u2022 ").append(id).append(" : ").append(rt::numberToText(loop.now())));
}

} // namespace app
