#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace rt::test {

// A loopback TCP server that answers every connection with bytes that are not HTTP and
// closes it: for clients that must report a malformed answer.
class GarbageServer {
public:
    GarbageServer();
    ~GarbageServer();
    GarbageServer(GarbageServer const&) = delete;
    GarbageServer& operator=(GarbageServer const&) = delete;

    std::string url(std::string const& path) const;

private:
    void serve();

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_isStopping { false };
    std::thread m_thread;
};

}
