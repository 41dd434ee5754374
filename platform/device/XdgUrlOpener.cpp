/*
 * Starts one child process per URL without waiting for it, keeps its process id in a list, and
 * collects the children that have ended at the next launch and on destruction.
 */
#include "platform/device/XdgUrlOpener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace rt {

XdgUrlOpener::XdgUrlOpener(std::string program)
    : m_program(std::move(program))
{
}

XdgUrlOpener::~XdgUrlOpener() { reapChildren(ChildWait::Finished); }

std::vector<std::string> XdgUrlOpener::argumentsFor(std::string const& url) const
{
    return { m_program, url };
}

Result<void> XdgUrlOpener::launch(std::string const& url)
{
    reapChildren(ChildWait::Finished);
    auto arguments = argumentsFor(url);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    // posix_spawnp finds the end of the argument vector by this null pointer. The others point
    // into `arguments`, which must outlive the call.
    argv.push_back(nullptr);
    pid_t child = 0;
    int error = posix_spawnp(&child, m_program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return fail("Cannot start " + m_program + " to open the URL: " + std::strerror(error)
            + "; install xdg-utils");
    m_children.push_back(child);
    return {};
}

void XdgUrlOpener::reapChildren(ChildWait wait)
{
    // With WNOHANG, waitpid answers 0 for a child still running, so its id stays listed; a
    // collected child or an error such as ECHILD drops it.
    std::erase_if(m_children, [wait](pid_t child) {
        int status = 0;
        pid_t result = 0;
        do {
            result = waitpid(child, &status, wait == ChildWait::All ? 0 : WNOHANG);
        } while (result < 0 && errno == EINTR);
        return result != 0;
    });
}

}
