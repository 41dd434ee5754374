/*
 * Runs an httplib server on a loopback port in its own thread and answers from a table of routes.
 * The handler records each request, copies the route's reply, and either sets the body directly or
 * installs a provider that writes it in the way the delivery asks. Stalled providers sleep on a
 * condition variable until release() adds to a counter or the destructor raises the stop flag. One
 * mutex guards the routes, the records, the counter and the flag.
 */
#include "tests/support/TestServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace rt::test {

namespace {

    constexpr std::size_t stepPieces = 4;

    // 151 is odd, so the 256 steps give each byte value exactly once, in a fixed order: 7, 158, 53
    // and so on. Byte 158 has no lead byte before it, which already makes the run invalid UTF-8.
    std::string garbageBytes()
    {
        std::string bytes;
        for (int i = 0; i < 256; ++i)
            bytes.push_back(static_cast<char>((i * 151 + 7) & 0xff));
        return bytes;
    }

}

TestServer::TestServer(TestServerOptions options)
{
    if (options.transport == Transport::Tls) {
        m_certificate = std::make_unique<TestCertificate>();
        m_server = std::make_unique<httplib::SSLServer>(
            m_certificate->certificateFile().c_str(), m_certificate->keyFile().c_str());
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    // Set high so that a long run of requests on one connection is not cut off by the request
    // limit.
    m_server->set_keep_alive_max_count(100000);
    // Headers and body go out in separate writes; without this each answer waits for an ACK.
    m_server->set_tcp_nodelay(true);
    auto handler
        = [this](httplib::Request const& request, httplib::Response& response) { handle(request, response); };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    // Binding here, before the thread starts, means the port is known to url() as soon as the
    // constructor returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("test server: no loopback port could be bound");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() is only heard once the server runs, so the destructor must not come sooner.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer()
{
    {
        // The flag changes under the mutex so that a waiter cannot miss it between testing its
        // condition and falling asleep. Stalled answers have to be woken before the join, because
        // the server thread cannot finish while one still waits.
        std::lock_guard lock(m_mutex);
        m_isStopping = true;
    }
    m_released.notify_all();
    m_server->stop();
    m_thread.join();
}

std::string TestServer::url(std::string const& path) const
{
    return (m_certificate ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port) + path;
}

std::filesystem::path TestServer::certificateFile() const
{
    return m_certificate ? m_certificate->certificateFile() : std::filesystem::path();
}

void TestServer::route(std::string const& path, Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(reply);
}

void TestServer::release()
{
    {
        std::lock_guard lock(m_mutex);
        // A counter rather than a flag: a release that comes before its stall is kept, and two
        // releases let two stalls pass.
        ++m_releases;
    }
    m_released.notify_all();
}

std::vector<RecordedRequest> TestServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t TestServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

std::size_t TestServer::connectionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_remotePorts.size();
}

Reply TestServer::replyFor(std::string const& path) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_routes.find(path);
    if (found == m_routes.end())
        return Reply { .status = 404, .body = "no route" };
    return found->second;
}

// Takes one release; gives false when the server stops first.
bool TestServer::waitForRelease()
{
    std::unique_lock lock(m_mutex);
    // The stop flag is tested first after waking, so a stopping server gives up even when releases
    // are left.
    m_released.wait(lock, [this] { return m_releases > 0 || m_isStopping; });
    if (m_isStopping)
        return false;
    --m_releases;
    return true;
}

void TestServer::handle(httplib::Request const& request, httplib::Response& response)
{
    RecordedRequest recorded {
        .method = request.method,
        .path = request.path,
        .target = request.target,
        .query = { request.params.begin(), request.params.end() },
        .body = request.body,
        .contentType = request.get_header_value("Content-Type"),
        .remotePort = request.remote_port,
    };
    {
        // Recorded before the answer is chosen, so requests that get a 404 or stall are listed
        // too. The block ends the lock here because replyFor() takes the same mutex, which is not
        // recursive.
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(recorded));
        m_remotePorts.insert(request.remote_port);
    }

    // A copy, so a test may replace the route while this answer is still being delivered.
    Reply reply = replyFor(request.path);
    response.status = reply.status;
    for (auto const& [name, value] : reply.headers)
        response.set_header(name, value);
    if (reply.delivery == Delivery::Garbage)
        reply.body = garbageBytes();
    if (reply.delivery == Delivery::AtOnce || reply.delivery == Delivery::Garbage) {
        if (reply.announceLength) {
            response.set_content(reply.body, reply.contentType.c_str());
            return;
        }
    }

    // The provider runs after this function has returned, so it shares ownership of the body
    // instead of referring to the local reply.
    auto body = std::make_shared<std::string>(reply.body);
    Delivery delivery = reply.delivery;
    // Writes the body as this delivery asks; false closes the connection.
    auto provide = [this, body, delivery](httplib::DataSink& sink) {
        // Rounds down: a body of 5 bytes goes out as 2 and then 3.
        std::size_t half = body->size() / 2;
        switch (delivery) {
        case Delivery::AtOnce:
        case Delivery::Garbage:
            return sink.write(body->data(), body->size());
        case Delivery::InSteps: {
            // The added 1 keeps the count at four or fewer and the step above zero. 10 bytes give
            // pieces of 3, 3, 3 and 1; 4 bytes give only two pieces of 2, so two releases; an
            // empty body needs none.
            std::size_t piece = body->size() / stepPieces + 1;
            for (std::size_t offset = 0; offset < body->size(); offset += piece) {
                if (!waitForRelease()
                    || !sink.write(body->data() + offset, std::min(piece, body->size() - offset)))
                    return false;
            }
            return true;
        }
        case Delivery::StallFirst:
            return waitForRelease() && sink.write(body->data(), body->size());
        case Delivery::StallMidway:
            return sink.write(body->data(), half) && waitForRelease()
                && sink.write(body->data() + half, body->size() - half);
        case Delivery::StallTwice:
            return waitForRelease() && sink.write(body->data(), half) && waitForRelease()
                && sink.write(body->data() + half, body->size() - half);
        case Delivery::Drop:
            // Returning false after half the body makes the server close the connection with the
            // answer incomplete.
            sink.write(body->data(), half);
            return false;
        }
        return false;
    };

    if (reply.announceLength) {
        response.set_content_provider(body->size(), reply.contentType.c_str(),
            [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // The provider is called again while bytes remain; it writes everything at once.
                return offset == 0 && provide(sink);
            });
    } else {
        response.set_chunked_content_provider(
            reply.contentType.c_str(), [provide](std::size_t, httplib::DataSink& sink) {
                // done() sends the closing chunk, so it is called only after a full body;
                // otherwise the client would take a cut answer for a whole one.
                bool isComplete = provide(sink);
                if (isComplete)
                    sink.done();
                return isComplete;
            });
    }
}

}
