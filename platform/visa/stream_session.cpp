/*
 * Byte-stream session shared by the socket and serial transports. Write hands the whole buffer to
 * WriteAll under one timeout. Read takes bytes one at a time from pending_, which Receive refills
 * from the descriptor, and asks the subclass's IsEndByte about each byte, so END detection stays
 * per transport. Bytes received past one message stay in pending_ for the next Read until
 * DiscardInput drops them. The destructor closes the owned descriptor.
 */
#include "platform/visa/stream_session.h"

#include <unistd.h>

#include <cerrno>

namespace quorvel::visa {

StreamSession::StreamSession(int fd, bool isSocket, std::string resourceName, uint16_t interfaceType,
                             uint16_t interfaceNumber)
    : Session(std::move(resourceName), interfaceType, interfaceNumber), fd_(fd), isSocket_(isSocket) {}

StreamSession::~StreamSession() {
    if (fd_ >= 0) ::close(fd_);
}

ViStatus StreamSession::Write(const uint8_t* data, uint32_t count, uint32_t* written) {
    size_t done = 0;
    ViStatus status = WriteAll(fd_, isSocket_, data, count, Deadline(timeoutMs_), &done);
    if (written) *written = static_cast<uint32_t>(done);
    return status;
}

// Waits for readability or the caller's deadline, then appends one chunk of at most 4096 bytes;
// pending_ is reset only once fully consumed, so undelivered bytes survive.
ViStatus StreamSession::Receive(const Deadline& deadline) {
    uint8_t chunk[4096];
    for (;;) {
        WaitResult w = WaitFd(fd_, false, deadline);
        if (w == WaitResult::TimedOut) return VI_ERROR_TMO;
        if (w == WaitResult::Failed) return VI_ERROR_IO;
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            if (pendingPos_ == pending_.size()) {
                pending_.clear();
                pendingPos_ = 0;
            }
            pending_.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(n));
            return VI_SUCCESS;
        }
        // Interrupted or empty reads retry against the same deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // A zero-byte read means the peer or device went away; the subclass chooses the status.
        if (n == 0 || errno == ECONNRESET || errno == EIO) return ClosedStatus();
        return VI_ERROR_IO;
    }
}

ViStatus StreamSession::Read(uint8_t* buffer, uint32_t count, uint32_t* got) {
    // One deadline covers the whole call, so repeated refills cannot stretch the timeout.
    Deadline deadline(timeoutMs_);
    uint32_t n = 0;
    ViStatus status = VI_SUCCESS_MAX_CNT;
    while (n < count) {
        if (pendingPos_ == pending_.size()) {
            ViStatus r = Receive(deadline);
            if (r != VI_SUCCESS) {
                status = r;
                break;
            }
        }
        uint8_t b = static_cast<uint8_t>(pending_[pendingPos_++]);
        buffer[n++] = b;
        // IsEndByte sees every delivered byte in order, even while END is suppressed, so a
        // stateful tracker keeps its place.
        bool end = IsEndByte(b);
        if (end && !suppressEndEnabled_) {
            status = VI_SUCCESS;
            break;
        }
        // This is checked after END, so a byte that counts as both reports VI_SUCCESS.
        if (termCharEnabled_ && b == termChar_) {
            status = VI_SUCCESS_TERM_CHAR;
            break;
        }
    }
    if (got) *got = n;
    return status;
}

void StreamSession::DiscardInput() {
    pending_.clear();
    pendingPos_ = 0;
}

}  // namespace quorvel::visa
