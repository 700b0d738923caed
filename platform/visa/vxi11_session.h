// TCPIP<n>::<host>[::<device>]::INSTR over VXI-11: the core channel reached through the host's
// portmapper (port 111, or QV_VXI11_PORTMAPPER_PORT).
#pragma once

#include <memory>

#include "platform/visa/oncrpc_client.h"
#include "platform/visa/resource_name.h"
#include "platform/visa/session.h"

namespace quorvel::visa {

class Vxi11Session : public Session {
  public:
    static ViStatus Open(const ResourceName& name, const std::string& text, std::unique_ptr<Session>* out);
    Vxi11Session(std::string resourceName, uint16_t board);
    ~Vxi11Session() override;

    // Sends in pieces of at most the device's maxRecvSize; END goes with the last piece when
    // VI_ATTR_SEND_END_EN is on.
    ViStatus Write(const uint8_t* data, uint32_t count, uint32_t* written) override;
    // device_read until the END reason (VI_SUCCESS), the termination character when enabled
    // (VI_SUCCESS_TERM_CHAR), or count bytes (VI_SUCCESS_MAX_CNT; the rest stays in the device).
    ViStatus Read(uint8_t* buffer, uint32_t count, uint32_t* got) override;
    ViStatus Clear() override;

  private:
    ViStatus CreateLink(const std::string& device);
    Deadline CallDeadline() const;

    RpcClient rpc_;
    uint32_t linkId_ = 0;
    bool linked_ = false;
    uint32_t maxRecvSize_ = 1024;
};

// VXI-11 device error code to VISA status.
ViStatus Vxi11ErrorToStatus(uint32_t error);

}  // namespace quorvel::visa
