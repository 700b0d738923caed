/*
 * Runs a TCP listener on a loopback address with one thread per connection. Start binds and
 * listens, then starts an accept thread that gives each accepted socket to a worker thread running
 * the handler. Stop raises stopping_, joins the accept thread, shuts down the open connections so
 * their handlers return, joins the workers, and closes the listener. mutex_ guards connections_
 * and workers_, which both the accept thread and the workers change. SendAll keeps writing until
 * the whole buffer is sent.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvel {

LoopbackServer::~LoopbackServer() {
    Stop();
}

bool LoopbackServer::Start(std::uint16_t port, Handler handler, std::string* error) {
    // Calling Start on a running server first tears down the old listener and its connections.
    Stop();
    handler_ = std::move(handler);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(address_);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        if (error) *error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listenSocket_ = fd;
    stopping_ = false;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void LoopbackServer::AcceptLoop() {
    while (!stopping_) {
        pollfd waitFor{listenSocket_, POLLIN, 0};
        // A short poll keeps Stop() prompt without closing a descriptor another thread waits on.
        if (::poll(&waitFor, 1, 50) <= 0) continue;
        const int connection = ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        // Holding the lock while checking stopping_ and registering the worker stops Stop from
        // swapping out workers_ in between; a connection accepted during Stop is closed rather
        // than left with a thread nobody joins.
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(connection);
            break;
        }
        connections_.insert(connection);
        // The worker removes its socket from connections_ under the lock before closing it, so
        // Stop never shuts down a descriptor number that has already been closed and reused.
        workers_.emplace_back([this, connection] {
            handler_(connection);
            std::lock_guard innerLock(mutex_);
            connections_.erase(connection);
            ::close(connection);
        });
    }
}

void LoopbackServer::Stop() {
    // Stop does nothing when not listening, so the destructor and a second Stop are harmless.
    if (listenSocket_ < 0) return;
    stopping_ = true;
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // shutdown instead of close wakes a handler blocked on the socket, while its worker still
        // owns the descriptor and closes it itself.
        for (int connection : connections_) ::shutdown(connection, SHUT_RDWR);
        workers.swap(workers_);
    }
    // The workers are joined outside the lock because each one takes mutex_ before it exits;
    // joining while holding the lock would deadlock.
    for (auto& worker : workers) worker.join();
    ::close(listenSocket_);
    listenSocket_ = -1;
    port_ = 0;
}

bool SendAll(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE. An
        // interrupted send is retried, while 0 or any other error returns false.
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace quorvel
