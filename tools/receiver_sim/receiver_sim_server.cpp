/*
 * Runs a ReceiverSimCore behind a UDP socket bound to 127.0.0.1. Start opens and binds the socket,
 * then starts a thread that loops in Run until Stop sets the flag and joins it. Each datagram from
 * a 127.x.x.x sender goes through Handle under the mutex that CoreMutex also hands out. The
 * replies go to the fixed reply port on loopback, not back to the sender's port.
 */
#include "receiver_sim_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace quorvel::sim {
namespace {

constexpr int kReceiveBuffer = 8 * 1024 * 1024;

sockaddr_in Loopback(quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

ReceiverSimServer::ReceiverSimServer(ReceiverSimCore& core, quint16 port, quint16 replyPort)
    : core_(core), port_(port), replyPort_(replyPort) {}

ReceiverSimServer::~ReceiverSimServer() {
    Stop();
}

bool ReceiverSimServer::Start(QString* error) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd_ < 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Beyond the system's cap when allowed (a picture is about 1 MB back to back), else up to it.
    int size = kReceiveBuffer;
    // SO_RCVBUFFORCE may exceed the system maximum but needs privilege on Linux; when it is
    // refused, SO_RCVBUF grants up to that maximum.
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    const sockaddr_in a = Loopback(port_);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    // With port 0 the system picks the port, and reading it back here lets Port() report it.
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &len) == 0) port_ = ntohs(bound.sin_port);
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Join waits for at most about one 50 ms poll, since Run checks the flag after each timeout; with
// no socket open only the flag changes.
void ReceiverSimServer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void ReceiverSimServer::Run() {
    // 64 KiB holds any UDP datagram.
    std::vector<char> buffer(65536);
    const sockaddr_in to = Loopback(replyPort_);
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The timeout lets the loop see stop_ within 50 ms even when nothing arrives; errors and
        // timeouts alike just go round again.
        if (::poll(&p, 1, 50) <= 0) continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n =
            ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) continue;
        // Loopback peers only.
        if (ntohl(from.sin_addr.s_addr) >> 24 != 127) continue;
        std::vector<QByteArray> replies;
        QStringList lines;
        {
            std::lock_guard lock(mutex_);
            const qsizetype before = core_.log.size();
            replies = core_.Handle(QByteArray(buffer.data(), static_cast<qsizetype>(n)));
            // Only the log lines this datagram added are taken, and onCommand runs after the lock
            // is released.
            lines = core_.log.mid(before);
        }
        if (onCommand)
            for (const QString& l : lines) onCommand(l);
        for (const QByteArray& r : replies)
            ::sendto(fd_, r.constData(), static_cast<size_t>(r.size()), 0,
                     reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
}

}  // namespace quorvel::sim
