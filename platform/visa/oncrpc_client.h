// A minimal ONC RPC (version 2) client over TCP, enough for the VXI-11 core channel, and the
// portmapper's GETPORT over TCP or UDP. The messages are built by the shared codec (xdr.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/visa/io_util.h"
#include "platform/visa/xdr.h"

namespace quorvel::visa {

class RpcClient {
  public:
    RpcClient() = default;
    ~RpcClient();
    RpcClient(const RpcClient&) = delete;
    RpcClient& operator=(const RpcClient&) = delete;

    ViStatus Connect(const std::string& host, uint16_t port, uint32_t timeoutMs);
    // One call; *results holds the procedure's results on VI_SUCCESS. VI_ERROR_TMO when no reply
    // came in time, VI_ERROR_CONN_LOST when the server closed the connection, VI_ERROR_IO for a
    // rejected call or a malformed reply.
    ViStatus Call(uint32_t program, uint32_t version, uint32_t procedure, const XdrWriter& args,
                  const Deadline& deadline, XdrReader* results);
    bool Connected() const { return fd_ >= 0; }

  private:
    ViStatus ReceiveRecord(const Deadline& deadline, std::string* record);

    int fd_ = -1;
    uint32_t xid_ = 0x51560000;
    std::string inbox_;  // bytes received but not yet a whole record
};

// Asks the portmapper at host:portmapperPort for the TCP port of program/version; 0 when the
// program is not registered. A portmapper that refuses TCP connections is asked over UDP on the
// same port (some instruments answer only there).
ViStatus PortmapGetPort(const std::string& host, uint16_t portmapperPort, uint32_t program, uint32_t version,
                        uint32_t timeoutMs, uint16_t* port);

}  // namespace quorvel::visa
