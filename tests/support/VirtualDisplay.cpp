/*
 * Starts Xvfb in a child process and reads the display number it reports through a pipe. The
 * constructor blocks until a newline or the end of the pipe; with no number read, display() stays
 * empty and problem() tells why. The destructor ends the child and collects its exit status.
 */
#include "tests/support/VirtualDisplay.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rt::test {

VirtualDisplay::VirtualDisplay(std::string const& screen)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        // This setting survives the exec, so it still holds for Xvfb.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(nothing, 1);
        dup2(nothing, 2);
        dup2(pipeEnds[1], 3);
        close_range(4, ~0U, 0);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            static_cast<char*>(nullptr));
        _exit(127);
    }
    // Without this close the parent would hold a write end itself, and the read below would never
    // see the pipe end if Xvfb failed to start.
    close(pipeEnds[1]);
    std::string number;
    char c = 0;
    while (m_pid > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeEnds[0]);
    if (!number.empty())
        m_display = ":" + number;
    else
        m_problem = "Xvfb did not start (install it with apt-get install xvfb)";
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

}
