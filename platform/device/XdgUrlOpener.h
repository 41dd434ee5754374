#pragma once

#include "platform/device/UrlOpener.h"

#include <sys/types.h>

namespace rt {

enum class ChildWait {
    Finished,
    All,
};

// Opens URLs with the desktop's opener program (xdg-open), started directly with an argument
// vector: no shell ever reads the URL.
class XdgUrlOpener final : public UrlOpener {
public:
    explicit XdgUrlOpener(std::string program = "xdg-open");
    ~XdgUrlOpener() override;

    // The argument vector a URL is opened with.
    std::vector<std::string> argumentsFor(std::string const& url) const;
    // Collects opener processes that have ended (or waits for all of them).
    void reapChildren(ChildWait wait);

protected:
    Result<void> launch(std::string const& url) override;

private:
    std::string m_program;
    std::vector<pid_t> m_children;
};

}
