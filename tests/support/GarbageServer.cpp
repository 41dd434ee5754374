/*
 * Runs a small TCP server on a thread of its own that answers clients with bytes that are not
 * HTTP. The constructor binds and listens before it starts the thread, so url() is usable at once.
 * The destructor sets the stop flag and joins the thread before closing the socket it polls.
 */
#include "tests/support/GarbageServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace rt::test {

GarbageServer::GarbageServer()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at zero, so the system picks a free one, and getsockname reads back which.
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_socket, 8) != 0
        || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("garbage server: no loopback port could be bound");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

GarbageServer::~GarbageServer()
{
    m_isStopping = true;
    m_thread.join();
    ::close(m_socket);
}

std::string GarbageServer::url(std::string const& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void GarbageServer::serve()
{
    static constexpr char garbage[] = "\x01\x02 not an answer \xff\xfe\r\n\r\n";
    while (!m_isStopping) {
        pollfd waiting { .fd = m_socket, .events = POLLIN, .revents = 0 };
        // The wait ends every 20 ms so that the stop flag is noticed without a connection.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Read what the client sent, so closing does not reset the connection first.
        char request[4096];
        pollfd reading { .fd = client, .events = POLLIN, .revents = 0 };
        // A silent client is given one second, then answered anyway.
        if (::poll(&reading, 1, 1000) > 0)
            (void)::recv(client, request, sizeof request, 0);
        (void)::send(client, garbage, sizeof garbage - 1, MSG_NOSIGNAL);
        ::close(client);
    }
}

}
