// TCPIP<n>::<host>::<port>::SOCKET: SCPI over a raw TCP connection.
//
// A raw socket has no END indicator of its own. SCPI instruments end every response message with
// a line feed, so this session takes that line feed as END (read status VI_SUCCESS), the way a
// serial session takes its termination character as END. A response that begins with a
// definite-length block ("#<d><length><bytes>") may carry line feeds inside its binary bytes;
// those are skipped and the line feed after the block ends the message. VI_ATTR_SUPPRESS_END_EN
// switches this off; VI_ATTR_TERMCHAR_EN (off by default) works as everywhere.
#pragma once

#include <memory>

#include "platform/visa/resource_name.h"
#include "platform/visa/stream_session.h"

namespace quorvel::visa {

// Follows the bytes of SCPI response messages and tells which line feed ends one.
class ScpiMessageTracker {
  public:
    // Feeds the next byte; true when it is the line feed that ends the message.
    bool Feed(uint8_t byte);
    void Reset() { state_ = State::Start; }

  private:
    enum class State { Start, Hash, Length, Block, Text };
    State state_ = State::Start;
    int digits_ = 0;
    int digitsRead_ = 0;
    uint64_t remaining_ = 0;
};

class SocketSession : public StreamSession {
  public:
    static ViStatus Open(const ResourceName& name, const std::string& text, std::unique_ptr<Session>* out);
    SocketSession(int fd, std::string resourceName, uint16_t board);

    ViStatus Clear() override;

  protected:
    bool IsEndByte(uint8_t byte) override { return tracker_.Feed(byte); }
    ViStatus ClosedStatus() const override { return VI_ERROR_CONN_LOST; }
    void DiscardInput() override;

  private:
    ScpiMessageTracker tracker_;
};

}  // namespace quorvel::visa
