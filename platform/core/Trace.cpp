/*
 * Sends each trace line to the innermost capture, if any, and independently to stderr while
 * tracing is on. Captures form a stack through m_previous, so they must be destroyed in the
 * reverse order of their creation. stub() reports through trace() as well.
 */
#include "platform/core/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace rt {

namespace {

    bool traceEnabledFromEnvironment()
    {
        char const* setting = std::getenv("ZORV_TRACE");
        // An unset variable leaves tracing on.
        return !setting || std::string_view(setting) != "off";
    }

    bool s_enabled = traceEnabledFromEnvironment();
    TraceCapture* s_capture = nullptr;

}

void trace(std::string_view line)
{
    if (s_capture)
        s_capture->m_lines.emplace_back(line);
    if (s_enabled) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void stub(std::string_view feature)
{
    static std::set<std::string, std::less<>> s_reported;
    if (s_reported.contains(feature))
        return;
    // Remembered even when nothing captures, so a capture begun later does not see a feature
    // already reported.
    s_reported.emplace(feature);
    trace(std::string("Not supported: ").append(feature));
}

bool isTraceEnabled() { return s_enabled; }

void setTraceEnabled(bool enabled) { s_enabled = enabled; }

TraceCapture::TraceCapture()
    : m_previous(s_capture)
{
    s_capture = this;
}

TraceCapture::~TraceCapture() { s_capture = m_previous; }

bool TraceCapture::contains(std::string_view fragment) const
{
    for (auto const& line : m_lines) {
        if (line.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

}
