#pragma once

#include <string>
#include <sys/types.h>

namespace rt::test {

// An X server of our own for the window tests: Xvfb picks a free display and writes its
// number to a pipe once it accepts clients. It gets none of the test's files (so a test
// runner never waits on it) and dies with the test.
class VirtualDisplay {
public:
    explicit VirtualDisplay(std::string const& screen = "640x1024x24");
    ~VirtualDisplay();
    VirtualDisplay(VirtualDisplay const&) = delete;
    VirtualDisplay& operator=(VirtualDisplay const&) = delete;

    // ":N", or empty when Xvfb did not start.
    std::string const& display() const { return m_display; }
    std::string const& problem() const { return m_problem; }

private:
    pid_t m_pid { -1 };
    std::string m_display;
    std::string m_problem { "no display" };
};

}
