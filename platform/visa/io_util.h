// Small POSIX helpers shared by the transports: deadlines, waiting on a descriptor, writing
// everything, connecting with a time limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/visa/visa_api.h"

namespace quorvel::visa {

// A point in time after which an operation gives up; VI_TMO_INFINITE never expires.
class Deadline {
  public:
    explicit Deadline(uint32_t timeoutMs);
    // Milliseconds left for poll(): -1 for no limit, 0 once expired.
    int RemainingMs() const;
    bool Expired() const { return RemainingMs() == 0; }

  private:
    bool infinite_;
    std::chrono::steady_clock::time_point end_;
};

enum class WaitResult { Ready, TimedOut, Failed };

// Waits until fd is readable (or writable when forWrite); also Ready on hang-up so the caller
// sees the end of the stream.
WaitResult WaitFd(int fd, bool forWrite, const Deadline& deadline);

// Writes all bytes within the deadline (send with MSG_NOSIGNAL on sockets, so a vanished peer
// gives an error rather than SIGPIPE). *written gets the bytes sent.
ViStatus WriteAll(int fd, bool isSocket, const uint8_t* data, size_t size, const Deadline& deadline,
                  size_t* written);

// Connects a TCP socket to host:port; the descriptor in *fd on success.
// VI_ERROR_RSRC_NFOUND when the host does not resolve or nobody listens, VI_ERROR_TMO on time-out.
ViStatus TcpConnect(const std::string& host, uint16_t port, uint32_t timeoutMs, int* fd);

// The environment variable's value, or the fallback when unset or empty.
std::string EnvOr(const char* name, const std::string& fallback);

}  // namespace quorvel::visa
