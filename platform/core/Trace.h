#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The debug trace: plain lines on stderr, no levels. ZORV_TRACE=off in the environment
// silences stderr; a TraceCapture still receives every line.
void trace(std::string_view line);

// Joins the arguments with single blanks, like a script's trace(a, b, c).
template <typename... Parts> void trace(Parts const&... parts) requires(sizeof...(Parts) > 1)
{
    std::ostringstream out;
    bool first = true;
    ((out << (first ? "" : " ") << parts, first = false), ...);
    trace(std::string_view(out.str()));
}

// Traces "Not supported: <feature>" once per feature for the whole run.
void stub(std::string_view feature);

bool isTraceEnabled();
void setTraceEnabled(bool enabled);

// Collects trace lines while it lives (the innermost capture receives them).
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(TraceCapture const&) = delete;
    TraceCapture& operator=(TraceCapture const&) = delete;

    std::vector<std::string> const& lines() const { return m_lines; }
    bool contains(std::string_view fragment) const;
    void clear() { m_lines.clear(); }

private:
    friend void trace(std::string_view line);
    std::vector<std::string> m_lines;
    TraceCapture* m_previous { nullptr };
};

}
