/*
 * Turns a flat list of words into calls on the headless backend. run() looks up how many arguments
 * a command takes, cuts them from the list and hands them to step(), which parses them, acts and
 * answers with a report line. Errors travel back as failed results, and run() puts the command's
 * name in front of those from step().
 */
#include "platform/backend/headless/HeadlessScript.h"

#include "platform/core/Trace.h"

#include <charconv>
#include <map>

namespace rt {

namespace {

    // The one list of known commands. A new one needs an entry here, a branch in step() and a
    // place in the error text of run().
    std::map<std::string, std::size_t, std::less<>> const& argumentCounts()
    {
        static const std::map<std::string, std::size_t, std::less<>> counts {
            { "ticks", 1 },
            { "advance", 1 },
            { "idle", 0 },
            { "until-trace", 2 },
            { "tap", 2 },
            { "type", 1 },
            { "key", 1 },
            { "back", 0 },
            { "screenshot", 1 },
        };
        return counts;
    }

    Result<double> number(std::string const& text)
    {
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: "12px" stops at the "p" and fails, as do "-1" and an
        // empty text, while "1.5" passes.
        if (error != std::errc() || end != text.data() + text.size() || value < 0)
            return fail("\"" + text + "\" is not a number of zero or more");
        return value;
    }

}

HeadlessScript::HeadlessScript(HeadlessBackend& backend)
    : m_backend(backend)
{
}

Result<void> HeadlessScript::run(std::span<std::string const> words, std::vector<std::string>& report)
{
    std::size_t at = 0;
    while (at < words.size()) {
        auto const& command = words[at];
        auto count = argumentCounts().find(command);
        if (count == argumentCounts().end())
            return fail("Unknown step \"" + command
                + "\"; steps: ticks, advance, idle, until-trace, tap, type, key, back, screenshot");
        // Checked before the words are cut, as subspan() must not reach past the end. With "tap 10
        // 20 back", tap needs 2 of the 3 words left; the position then moves by 3 to "back", which
        // needs none.
        if (words.size() - at - 1 < count->second)
            return fail(
                "The step \"" + command + "\" needs " + std::to_string(count->second) + " argument(s)");
        auto done = step(command, words.subspan(at + 1, count->second));
        // The report keeps the lines of the steps that succeeded before this one.
        if (!done)
            return fail(command + ": " + done.error());
        report.push_back(done.value());
        at += 1 + count->second;
    }
    return {};
}

Result<std::string> HeadlessScript::step(std::string const& command, std::span<std::string const> arguments)
{
    // These three share one numeric argument and one report line. Ticks and key codes drop their
    // fraction, so "ticks 2.9" runs 2, while advance keeps it.
    if (command == "ticks" || command == "advance" || command == "key") {
        auto value = number(arguments[0]);
        if (!value)
            return fail(value.error());
        if (command == "ticks")
            m_backend.runTicks(static_cast<std::uint64_t>(value.value()));
        else if (command == "advance")
            m_backend.advance(value.value());
        else
            m_backend.pressKey(static_cast<std::uint32_t>(value.value()));
        return command + " " + arguments[0] + " (at "
            + std::to_string(static_cast<long long>(m_backend.loop().now())) + " ms)";
    }
    if (command == "idle") {
        m_backend.loop().runUntilIdle();
        return std::string("idle");
    }
    if (command == "until-trace") {
        auto maxTicks = number(arguments[1]);
        if (!maxTicks)
            return fail(maxTicks.error());
        // The capture has to exist before the ticks run, since the condition looks for the text in
        // it after them.
        TraceCapture capture;
        auto const& text = arguments[0];
        if (!m_backend.runTicksUntil(
                [&] { return capture.contains(text); }, static_cast<std::uint64_t>(maxTicks.value())))
            return fail("no trace line held \"" + text + "\" within " + arguments[1] + " ticks");
        return "traced \"" + text + "\"";
    }
    if (command == "tap") {
        auto x = number(arguments[0]);
        auto y = number(arguments[1]);
        // Both are parsed before the tap, so a bad number taps nothing; when both are bad, the
        // error for x is reported.
        if (!x || !y)
            return fail(x ? y.error() : x.error());
        m_backend.tap({ x.value(), y.value() });
        return "tap " + arguments[0] + " " + arguments[1];
    }
    if (command == "type") {
        m_backend.type(arguments[0]);
        return "typed " + arguments[0];
    }
    if (command == "back")
        return std::string(m_backend.pressBack() ? "back (not taken by the app)" : "back (taken by the app)");
    // Only screenshot is left here, because run() has already turned away commands missing from
    // the table.
    auto written = m_backend.screenshot(arguments[0]);
    if (!written)
        return fail(written.error());
    return "screenshot " + arguments[0];
}

}
