// Sessions over a byte stream (raw TCP socket, serial port): the read rules of VISA on top of a
// descriptor, with the bytes received past the end of one read kept for the next.
#pragma once

#include <string>

#include "platform/visa/io_util.h"
#include "platform/visa/session.h"

namespace quorvel::visa {

class StreamSession : public Session {
  public:
    StreamSession(int fd, bool isSocket, std::string resourceName, uint16_t interfaceType,
                  uint16_t interfaceNumber);
    ~StreamSession() override;

    ViStatus Write(const uint8_t* data, uint32_t count, uint32_t* written) override;
    // Ends with VI_SUCCESS on the transport's END indicator (unless VI_ATTR_SUPPRESS_END_EN),
    // VI_SUCCESS_TERM_CHAR on the termination character when VI_ATTR_TERMCHAR_EN is on,
    // VI_SUCCESS_MAX_CNT when count bytes came first; errors keep the count of bytes delivered.
    ViStatus Read(uint8_t* buffer, uint32_t count, uint32_t* got) override;

  protected:
    // Whether the byte just delivered ends the message on this transport.
    virtual bool IsEndByte(uint8_t byte) = 0;
    // Status for a stream that ended (peer closed, device gone).
    virtual ViStatus ClosedStatus() const = 0;
    void DiscardInput() override;

    int fd_;

  private:
    ViStatus Receive(const Deadline& deadline);

    bool isSocket_;
    std::string pending_;
    size_t pendingPos_ = 0;
};

}  // namespace quorvel::visa
