// ASRL<n>::INSTR and ASRL/dev/<tty>::INSTR: a serial port through termios. Defaults as VISA's:
// 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control, END on the termination
// character (line feed) when reading, nothing appended when writing.
#pragma once

#include <termios.h>

#include <memory>

#include "platform/visa/resource_name.h"
#include "platform/visa/stream_session.h"

namespace quorvel::visa {

struct SerialSettings {
    uint32_t baud = 9600;
    uint16_t dataBits = 8;
    uint16_t parity = VI_ASRL_PAR_NONE;
    uint16_t stopBits = VI_ASRL_STOP_ONE;
    uint16_t flow = VI_ASRL_FLOW_NONE;
};

// Puts the settings into a terminal's attributes (raw mode, reads never wait in the driver).
// False when the baud rate has no B<rate> constant; the caller then sets it with SetCustomBaud.
bool ToTermios(const SerialSettings& settings, termios* t);

class SerialSession : public StreamSession {
  public:
    static ViStatus Open(const ResourceName& name, const std::string& text, std::unique_ptr<Session>* out);
    SerialSession(int fd, std::string resourceName, uint16_t number);

    ViStatus Write(const uint8_t* data, uint32_t count, uint32_t* written) override;
    ViStatus Clear() override;
    ViStatus SetAttribute(ViAttr attribute, ViAttrState value) override;
    ViStatus GetAttribute(ViAttr attribute, void* value) override;
    // Puts the current settings on the port.
    ViStatus Apply();

  protected:
    bool IsEndByte(uint8_t byte) override { return endIn_ == VI_ASRL_END_TERMCHAR && byte == termChar_; }
    ViStatus ClosedStatus() const override { return VI_ERROR_CONN_LOST; }
    void DiscardInput() override;
    void DrainOutput() override;

  private:
    SerialSettings settings_;
    uint16_t endIn_ = VI_ASRL_END_TERMCHAR;
    uint16_t endOut_ = VI_ASRL_END_NONE;
};

// Sets a baud rate that has no B<rate> constant (termios2 with BOTHER); false when refused.
bool SetCustomBaud(int fd, uint32_t baud);

}  // namespace quorvel::visa
