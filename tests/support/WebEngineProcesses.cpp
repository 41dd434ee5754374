/*
 * Finds the web engine's child processes by scanning /proc, and runs an event loop until a
 * condition holds or time runs out. The scan keeps numeric folders whose stat file shows this
 * process as parent, a state other than zombie and a name starting with WPE.
 */
#include "tests/support/WebEngineProcesses.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>

namespace rt::test {

namespace {

    // Fields of /proc/<pid>/stat after the name: state, then the parent's id.
    struct ProcessState {
        char state { '?' };
        int parent { 0 };
        std::string name;
    };

    std::optional<ProcessState> stateOf(std::filesystem::path const& folder)
    {
        // Read with read(2): a process may end while it is read, and streams throw then.
        int descriptor = open((folder / "stat").c_str(), O_RDONLY | O_CLOEXEC);
        // A process that ended since the folder was listed has no stat file to open; it is skipped
        // rather than reported as an error.
        if (descriptor < 0)
            return std::nullopt;
        std::string text(4096, '\0');
        auto count = read(descriptor, text.data(), text.size());
        close(descriptor);
        // A failed read leaves an empty text, which the search for the brackets then turns down.
        text.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        auto nameStart = text.find('(');
        // The last bracket, because the name may hold brackets itself: "12 (a) b) S 1" gives the
        // name "a) b", state S and parent 1.
        auto nameEnd = text.rfind(')');
        if (nameStart == std::string::npos || nameEnd == std::string::npos || nameEnd < nameStart)
            return std::nullopt;
        ProcessState state;
        state.name = text.substr(nameStart + 1, nameEnd - nameStart - 1);
        std::istringstream rest(text.substr(nameEnd + 1));
        rest >> state.state >> state.parent;
        return state;
    }

}

std::vector<int> webEngineProcesses()
{
    std::vector<int> found;
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator("/proc", error)) {
        auto const name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        auto const state = stateOf(entry.path());
        // A zombie has ended; only its exit status is left to collect.
        if (state && state->parent == getpid() && state->state != 'Z' && state->name.starts_with("WPE"))
            found.push_back(std::stoi(name));
    }
    return found;
}

bool pumpUntil(RealEventLoop& loop, std::function<bool()> const& done, double limitMs)
{
    auto const deadline = loop.now() + limitMs;
    while (!done()) {
        // Asks once more at the limit, so a condition met during the last turn still counts.
        if (loop.now() >= deadline)
            return done();
        loop.runOnce(5);
    }
    return true;
}

}
