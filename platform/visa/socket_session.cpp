#include "platform/visa/socket_session.h"

#include <sys/socket.h>

#include <cerrno>

namespace quorvel::visa {

bool ScpiMessageTracker::Feed(uint8_t byte) {
    switch (state_) {
        case State::Start:
            if (byte == '#') {
                state_ = State::Hash;
                return false;
            }
            state_ = State::Text;
            break;
        case State::Hash:
            if (byte >= '1' && byte <= '9') {
                digits_ = byte - '0';
                digitsRead_ = 0;
                remaining_ = 0;
                state_ = State::Length;
                return false;
            }
            state_ = State::Text;  // "#0" (indefinite length) and anything else end at the line feed
            break;
        case State::Length:
            if (byte >= '0' && byte <= '9') {
                remaining_ = remaining_ * 10 + static_cast<uint64_t>(byte - '0');
                if (++digitsRead_ == digits_) state_ = remaining_ > 0 ? State::Block : State::Text;
                return false;
            }
            state_ = State::Text;  // malformed header: treat the rest as text
            break;
        case State::Block:
            if (--remaining_ == 0) state_ = State::Text;
            return false;
        case State::Text:
            break;
    }
    if (byte == '\n') {
        state_ = State::Start;
        return true;
    }
    return false;
}

SocketSession::SocketSession(int fd, std::string resourceName, uint16_t board)
    : StreamSession(fd, true, std::move(resourceName), VI_INTF_TCPIP, board) {}

ViStatus SocketSession::Open(const ResourceName& name, const std::string& text,
                             std::unique_ptr<Session>* out) {
    int fd = -1;
    ViStatus status = TcpConnect(name.host, name.port, kConnectTimeoutMs, &fd);
    if (status != VI_SUCCESS) return status == VI_ERROR_TMO ? VI_ERROR_RSRC_NFOUND : status;
    *out = std::make_unique<SocketSession>(fd, text, static_cast<uint16_t>(name.board));
    return VI_SUCCESS;
}

ViStatus SocketSession::Clear() {
    DiscardInput();
    return VI_SUCCESS;
}

void SocketSession::DiscardInput() {
    StreamSession::DiscardInput();
    tracker_.Reset();
    // A reply that came after its read gave up waits in the system's socket buffer: drop it as
    // well, without waiting for more, as a serial session drops the port's input queue.
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        break;  // nothing more has arrived, or the peer closed: the next read tells
    }
}

}  // namespace quorvel::visa
