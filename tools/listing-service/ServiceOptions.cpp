/*
 * Turns the command line into ServiceOptions. parse starts from the defaults, lets each option
 * overwrite its setting and stops at the first bad one with a message for the user. The fault
 * options are gathered on the side and joined into one fault after the last argument, so they may
 * come in any order.
 */
#include "tools/listing-service/ServiceOptions.h"

#include <charconv>
#include <cstdlib>

namespace listing {

namespace {

    // Accepts the text only if all of it is a number within the limits, both included. Empty text,
    // 80x, a leading space or plus sign, and numbers too large for int are refused.
    std::optional<int> wholeNumber(std::string const& text, int low, int high)
    {
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
            return std::nullopt;
        return value;
    }

}

std::string_view ServiceOptionsParser::usage()
{
    // The defaults are written out as text here, so a change to defaultPort or another default has
    // to be repeated by hand.
    return "zorv-listing-service: the sample listing service on 127.0.0.1.\n"
           "  --port N            port to listen on (default 47800; 0 picks a free one)\n"
           "  --port-file FILE    write the port there once the service listens\n"
           "  --db FILE           database (default ~/.cache/zorvane/listing-service.sqlite),\n"
           "                      created and seeded on first start\n"
           "  --reset             seed the database afresh\n"
           "  --version-id TEXT   version the version file names (default 6.3.0)\n"
           "  --fault MODE        slow, stall, drop, garbage, status, false, true, empty or change\n"
           "  --fault-endpoint E  the endpoint the fault applies to (default every endpoint)\n"
           "  --delay-ms N        delay of slow (default 3000)\n"
           "  --status N          status of status (default 500)\n"
           "  --times N           how many answers the fault applies to (default all)\n";
}

std::filesystem::path ServiceOptionsParser::defaultDatabase()
{
    // An empty variable counts as unset. With neither one set, the path is relative to the current
    // directory.
    char const* cache = std::getenv("XDG_CACHE_HOME");
    char const* home = std::getenv("HOME");
    std::filesystem::path folder = cache && *cache ? std::filesystem::path(cache)
        : home && *home                            ? std::filesystem::path(home) / ".cache"
                                                   : std::filesystem::path(".");
    return folder / "zorvane" / "listing-service.sqlite";
}

rt::Result<ServiceOptions> ServiceOptionsParser::parse(std::vector<std::string> const& arguments)
{
    // When an option is repeated, the last value wins.
    ServiceOptions options;
    options.settings.port = defaultPort;
    options.settings.database = defaultDatabase();
    std::optional<FaultMode> mode;
    Fault fault;
    std::string endpoint(FaultSwitches::everyEndpoint);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        auto const& name = arguments[i];
        // Reading goes on after this, so a bad option later on still makes the parse fail.
        if (name == "--help" || name == "-h") {
            options.isHelp = true;
            continue;
        }
        if (name == "--reset") {
            options.settings.seed = SeedPolicy::Reset;
            continue;
        }
        // Tested before the name is known, so an unknown option in last place ends up here too,
        // which is why the message allows for both.
        if (i + 1 >= arguments.size())
            return rt::fail(name + " needs a value (or is not an option); see --help.");
        // Takes the next argument as the value whatever it looks like, and moves i so that the
        // loop does not read it as an option.
        auto const& value = arguments[++i];
        auto number = [&name, &value](int low, int high) -> rt::Result<int> {
            auto parsed = wholeNumber(value, low, high);
            if (!parsed)
                return rt::fail(name + " takes a whole number from " + std::to_string(low) + " to "
                    + std::to_string(high) + ".");
            return *parsed;
        };
        if (name == "--port") {
            auto port = number(0, 65535);
            if (!port)
                return rt::fail(port.error());
            options.settings.port = port.value();
        } else if (name == "--port-file") {
            options.portFile = value;
        } else if (name == "--db") {
            options.settings.database = value;
        } else if (name == "--version-id") {
            options.settings.versionId = value;
        } else if (name == "--fault") {
            // The mode stays unset without this option, and that decides below whether there is a
            // fault at all.
            mode = FaultSwitches::modeNamed(value);
            if (!mode)
                return rt::fail(
                    "--fault takes slow, stall, drop, garbage, status, false, true, empty or change.");
        } else if (name == "--fault-endpoint") {
            endpoint = value;
        } else if (name == "--delay-ms" || name == "--status" || name == "--times") {
            // The three numbers differ only in limits and target field, so they share one path.
            // The delay may be at most 600,000 ms, or ten minutes.
            auto parsed = name == "--delay-ms" ? number(0, 600'000)
                : name == "--status"           ? number(100, 599)
                                               : number(1, 1'000'000);
            if (!parsed)
                return rt::fail(parsed.error());
            (name == "--delay-ms"        ? fault.delayMs
                    : name == "--status" ? fault.status
                                         : fault.times)
                = parsed.value();
        } else {
            return rt::fail("Unknown option " + name + "; see --help.");
        }
    }
    // Without --fault, the endpoint, delay, status and times are read and checked but have no
    // effect.
    if (mode) {
        fault.mode = *mode;
        options.settings.faults.emplace_back(endpoint, fault);
    }
    return options;
}

}
