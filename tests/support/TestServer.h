#pragma once

#include "tests/support/TestCertificate.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace rt::test {

// How the server delivers one answer. Each stall holds the connection until a release() (one
// release lets one stall pass, whether it came before or after) or the server's end, so a
// client's idle time-out can be tested without real waiting.
enum class Delivery {
    AtOnce,
    InSteps, // headers, then the body in (up to) four pieces, each let through by one release
    StallFirst, // headers and nothing else until released
    StallMidway, // headers and the first half of the body, then the rest once released
    StallTwice, // headers; the first half once released; the rest after a second release
    Drop, // headers and the first half of the body, then the connection is closed
    Garbage, // a fixed run of bytes that is neither the body nor valid text
};

struct Reply {
    int status = 200;
    std::string body {};
    std::string contentType = "text/plain";
    Delivery delivery = Delivery::AtOnce;
    bool announceLength = true; // false sends the body chunked, without a total size
    std::vector<std::pair<std::string, std::string>> headers {}; // e.g. a Location
};

struct RecordedRequest {
    std::string method {};
    std::string path {};
    std::string target {}; // path and query as sent, still percent-encoded
    std::multimap<std::string, std::string> query {};
    std::string body {};
    std::string contentType {};
    int remotePort = 0;
};

enum class Transport { Plain, Tls };

struct TestServerOptions {
    Transport transport = Transport::Plain;
};

// A loopback HTTP server for tests on a port chosen at run time. Routes answer with a fixed
// reply; every request is recorded. Runs its own threads; all accessors are thread-safe.
class TestServer {
public:
    explicit TestServer(TestServerOptions options = {});
    ~TestServer();
    TestServer(TestServer const&) = delete;
    TestServer& operator=(TestServer const&) = delete;

    int port() const { return m_port; }
    // With Tls: the self-signed certificate a client must trust to reach this server.
    std::filesystem::path certificateFile() const;
    std::string url(std::string const& path) const;

    // Answers GET and POST on path; a path without a route answers 404.
    void route(std::string const& path, Reply reply);
    // Lets one stall pass.
    void release();

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // Distinct client connections seen so far (a reused connection counts once).
    std::size_t connectionCount() const;

private:
    void handle(httplib::Request const&, httplib::Response&);
    Reply replyFor(std::string const& path) const;
    bool waitForRelease();

    std::unique_ptr<TestCertificate> m_certificate;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    int m_releases = 0;
    bool m_isStopping = false;
    std::map<std::string, Reply> m_routes;
    std::vector<RecordedRequest> m_requests;
    std::set<int> m_remotePorts;
};

}
