/*
 * Implements the shared POSIX helpers. A Deadline turns a VISA time-out into the milliseconds
 * poll() takes, and WaitFd polls one descriptor against it. WriteAll and TcpConnect wait through
 * WaitFd before each send or connect completion, so a single deadline bounds the whole operation.
 */
#include "platform/visa/io_util.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quorvel::visa {

Deadline::Deadline(uint32_t timeoutMs)
    : infinite_(timeoutMs == VI_TMO_INFINITE),
      end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}

int Deadline::RemainingMs() const {
    if (infinite_) return -1;
    // Rounded up, so 0.3 ms left gives 1, and poll still waits instead of returning at once before
    // the deadline.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now()).count();
    if (left <= 0) return 0;
    // poll() takes an int, and a time-out of 3,000,000,000 ms would overflow it, so the value is
    // capped at 2147483647.
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

WaitResult WaitFd(int fd, bool forWrite, const Deadline& deadline) {
    for (;;) {
        pollfd p{fd, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
        // The remaining time is read again on each pass, so a retry after EINTR does not stretch
        // the deadline.
        int r = ::poll(&p, 1, deadline.RemainingMs());
        // POLLNVAL means fd is not open. POLLHUP or POLLERR count as Ready, so the following read
        // or write reports them.
        if (r > 0) return (p.revents & POLLNVAL) ? WaitResult::Failed : WaitResult::Ready;
        if (r == 0) return WaitResult::TimedOut;
        if (errno != EINTR) return WaitResult::Failed;
    }
}

ViStatus WriteAll(int fd, bool isSocket, const uint8_t* data, size_t size, const Deadline& deadline,
                  size_t* written) {
    size_t done = 0;
    ViStatus status = VI_SUCCESS;
    while (done < size) {
        WaitResult w = WaitFd(fd, true, deadline);
        if (w == WaitResult::TimedOut) {
            status = VI_ERROR_TMO;
            break;
        }
        if (w == WaitResult::Failed) {
            status = VI_ERROR_IO;
            break;
        }
        // MSG_DONTWAIT keeps send from blocking even on a blocking socket; EAGAIN after a ready
        // poll simply waits again.
        ssize_t n = isSocket ? ::send(fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT)
                             : ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // A return of 0 also ends up here, as VI_ERROR_IO.
        status = (n < 0 && (errno == EPIPE || errno == ECONNRESET)) ? VI_ERROR_CONN_LOST
                 : (n < 0 && errno == ETIMEDOUT)                    ? VI_ERROR_TMO
                                                                    : VI_ERROR_IO;
        break;
    }
    // Set on failure too, so the caller knows how much of a partial write went out.
    if (written) *written = done;
    return status;
}

ViStatus TcpConnect(const std::string& host, uint16_t port, uint32_t timeoutMs, int* fd) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0 || !list)
        return VI_ERROR_RSRC_NFOUND;
    Deadline deadline(timeoutMs);
    // Stays VI_ERROR_RSRC_NFOUND when every address refuses or no socket can be created.
    ViStatus status = VI_ERROR_RSRC_NFOUND;
    for (addrinfo* a = list; a; a = a->ai_next) {
        int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (s < 0) continue;
        int r = ::connect(s, a->ai_addr, a->ai_addrlen);
        // A non-blocking connect that reports EINPROGRESS is finished by waiting for writability
        // and then reading SO_ERROR; the deadline is shared by all addresses.
        if (r != 0 && errno == EINPROGRESS) {
            WaitResult w = WaitFd(s, true, deadline);
            if (w == WaitResult::TimedOut) {
                ::close(s);
                status = VI_ERROR_TMO;
                // A time-out ends the search instead of trying the next address.
                break;
            }
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
            r = (w == WaitResult::Ready && err == 0) ? 0 : -1;
        }
        if (r == 0) {
            int one = 1;
            ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ::setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
            *fd = s;
            status = VI_SUCCESS;
            break;
        }
        ::close(s);
    }
    ::freeaddrinfo(list);
    return status;
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

}  // namespace quorvel::visa
