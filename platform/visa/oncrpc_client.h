// A minimal ONC RPC (version 2) client over TCP with record marking and XDR encoding: enough for
// the portmapper's GETPORT and the VXI-11 core channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/visa/io_util.h"

namespace quorvel::visa {

class XdrWriter {
  public:
    void U32(uint32_t v);
    void Opaque(const uint8_t* data, size_t size);  // variable length: count, bytes, padding
    void String(const std::string& s) { Opaque(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

class XdrReader {
  public:
    XdrReader() = default;
    XdrReader(std::vector<uint8_t> bytes, size_t pos) : bytes_(std::move(bytes)), pos_(pos) {}
    bool U32(uint32_t* v);
    // Variable-length opaque: points into the reader's own bytes.
    bool Opaque(const uint8_t** data, uint32_t* size);

  private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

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
    ViStatus ReceiveRecord(const Deadline& deadline, std::vector<uint8_t>* record);

    int fd_ = -1;
    uint32_t xid_ = 0x51560000;
    std::vector<uint8_t> inbox_;  // bytes received but not yet a whole record
};

// Asks the portmapper at host:portmapperPort for the TCP port of program/version; 0 when the
// program is not registered.
ViStatus PortmapGetPort(const std::string& host, uint16_t portmapperPort, uint32_t program, uint32_t version,
                        uint32_t timeoutMs, uint16_t* port);

}  // namespace quorvel::visa
