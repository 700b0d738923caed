// USB<n>::<vendor>::<product>::<serial>[::<interface>]::INSTR through the kernel's usbtmc driver:
// the driver speaks the USBTMC protocol, this session writes and reads its character device.
#pragma once

#include <memory>

#include "platform/visa/resource_name.h"
#include "platform/visa/session.h"

namespace quorvel::visa {

class UsbTmcSession : public Session {
  public:
    static ViStatus Open(const ResourceName& name, const std::string& text, std::unique_ptr<Session>* out);
    UsbTmcSession(int fd, std::string resourceName, uint16_t board);
    ~UsbTmcSession() override;

    ViStatus Write(const uint8_t* data, uint32_t count, uint32_t* written) override;
    // One read of the driver: fewer bytes than asked, or the end-of-message bit of the transfer,
    // is END (VI_SUCCESS); a full buffer without it is VI_SUCCESS_MAX_CNT.
    ViStatus Read(uint8_t* buffer, uint32_t count, uint32_t* got) override;
    ViStatus Clear() override;
    ViStatus SetAttribute(ViAttr attribute, ViAttrState value) override;

  private:
    void ApplyTimeout();
    void ApplyTermChar();

    int fd_;
    // False when the node does not answer the driver's ioctls (not a usbtmc device); the
    // session then waits with poll() and knows no end-of-message bit.
    bool driverIoctls_ = false;
};

}  // namespace quorvel::visa
