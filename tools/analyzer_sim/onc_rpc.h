#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// XDR encoding: big-endian 32-bit words, variable-length opaque data padded to 4 bytes.
class XdrWriter {
  public:
    void U32(std::uint32_t value);
    void Opaque(std::string_view data);
    const std::string& Bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

class XdrReader {
  public:
    explicit XdrReader(std::string_view data) : data_(data) {}
    bool U32(std::uint32_t& value);
    bool Opaque(std::string& data);
    std::string_view Rest() const { return data_.substr(offset_); }

  private:
    std::string_view data_;
    std::size_t offset_ = 0;
};

// ONC RPC over TCP frames each message as fragments with a 4-byte record mark (bit 31: last).
bool ReadRpcRecord(int socket, std::string& record);
bool WriteRpcRecord(int socket, std::string_view record);

enum RpcAcceptStat : std::uint32_t {
    kRpcSuccess = 0,
    kRpcProgUnavail = 1,
    kRpcProgMismatch = 2,
    kRpcProcUnavail = 3,
    kRpcGarbageArgs = 4,
};

struct RpcCall {
    std::uint32_t xid = 0;
    std::uint32_t program = 0;
    std::uint32_t version = 0;
    std::uint32_t procedure = 0;
    std::string arguments;
};

// Parses a call message (credentials and verifier skipped); false when it is not a call.
bool ParseRpcCall(std::string_view record, RpcCall& call);
// An accepted reply with a null verifier; `body` follows the accept status.
std::string RpcAcceptedReply(std::uint32_t xid, std::uint32_t acceptStat, std::string_view body = {});

constexpr std::uint32_t kPortmapperProgram = 100000;
constexpr std::uint32_t kPortmapperVersion = 2;
constexpr std::uint32_t kPortmapperGetPort = 3;
constexpr std::uint32_t kIpProtoTcp = 6;

}  // namespace quorvel
