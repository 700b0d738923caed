// XDR encoding and ONC RPC (version 2) messages with TCP record marking: the one codec of our
// VXI-11 client, the simulated analyzer's VXI-11 server and portmapper, and the test peers. Also
// the portmapper and VXI-11 core-channel numbers they share. Pure except for the two blocking
// record helpers at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::visa {

// Big-endian 32-bit words; variable-length opaque data as a count, the bytes and zero padding to
// a multiple of 4.
class XdrWriter {
  public:
    void U32(uint32_t value);
    void Opaque(std::string_view data);
    void Opaque(const uint8_t* data, size_t size) {
        Opaque(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    const std::string& Bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// Reads XDR from its own copy of the bytes; every getter returns false (and leaves the position)
// when the data end first.
class XdrReader {
  public:
    XdrReader() = default;
    explicit XdrReader(std::string_view data) : bytes_(data) {}
    explicit XdrReader(std::string&& data) : bytes_(std::move(data)) {}
    bool U32(uint32_t& value);
    // Variable-length opaque; the view points into the reader's bytes.
    bool Opaque(std::string_view& data);
    bool Opaque(std::string& data);
    std::string_view Rest() const { return std::string_view(bytes_).substr(offset_); }

  private:
    std::string bytes_;
    size_t offset_ = 0;
};

// ---- Record marking (ONC RPC over TCP) ------------------------------------------------------------
// Each fragment starts with a 4-byte mark: bit 31 set on the last fragment, the rest its length.
inline constexpr uint32_t kLastFragment = 0x80000000u;
// A record larger than this is no portmapper or VXI-11 message: refused rather than buffered.
inline constexpr size_t kMaxRecordBytes = 64u * 1024 * 1024;

// The record as one last fragment, mark included.
std::string FrameRecord(std::string_view record);

enum class RecordState { Complete, Incomplete, TooLarge };
// Takes the first whole record (its fragments joined) from the front of `received` into `record`
// and removes its bytes; Incomplete leaves both as they were until more bytes arrive.
RecordState TakeRecord(std::string& received, std::string& record, size_t maxBytes = kMaxRecordBytes);

// ---- RPC messages (AUTH_NONE only) ----------------------------------------------------------------
enum RpcAcceptStat : uint32_t {
    kRpcSuccess = 0,
    kRpcProgUnavail = 1,
    kRpcProgMismatch = 2,
    kRpcProcUnavail = 3,
    kRpcGarbageArgs = 4,
};

struct RpcCall {
    uint32_t xid = 0;
    uint32_t program = 0;
    uint32_t version = 0;
    uint32_t procedure = 0;
    std::string arguments;
};

// A call message (no record mark) with null credentials and verifier.
std::string RpcCallMessage(uint32_t xid, uint32_t program, uint32_t version, uint32_t procedure,
                           std::string_view arguments);
// Parses a call message (credentials and verifier skipped); false when it is not an RPC 2 call.
bool ParseRpcCall(std::string_view message, RpcCall& call);

// An accepted reply with a null verifier; `results` follow the accept status.
std::string RpcAcceptedReply(uint32_t xid, uint32_t acceptStat, std::string_view results = {});

struct RpcReply {
    uint32_t xid = 0;
    bool accepted = false;    // MSG_ACCEPTED; a denied call carries nothing more here
    uint32_t acceptStat = 0;  // of an accepted reply
    XdrReader results;        // the procedure's results when acceptStat is kRpcSuccess
};
// Parses a reply message; false when it is not a well-formed reply.
bool ParseRpcReply(std::string message, RpcReply& reply);

// ---- Portmapper (program 100000 version 2) --------------------------------------------------------
inline constexpr uint16_t kPortmapperPort = 111;
inline constexpr uint32_t kPortmapperProgram = 100000;
inline constexpr uint32_t kPortmapperVersion = 2;
inline constexpr uint32_t kPortmapperGetPort = 3;
inline constexpr uint32_t kIpProtoTcp = 6;
inline constexpr uint32_t kIpProtoUdp = 17;

// ---- VXI-11 core channel --------------------------------------------------------------------------
inline constexpr uint32_t kVxi11CoreProgram = 0x0607AF;
inline constexpr uint32_t kVxi11CoreVersion = 1;
enum Vxi11Procedure : uint32_t {
    kVxi11CreateLink = 10,
    kVxi11DeviceWrite = 11,
    kVxi11DeviceRead = 12,
    kVxi11DeviceReadStb = 13,
    kVxi11DeviceTrigger = 14,
    kVxi11DeviceClear = 15,
    kVxi11DeviceRemote = 16,
    kVxi11DeviceLocal = 17,
    kVxi11DeviceLock = 18,
    kVxi11DeviceUnlock = 19,
    kVxi11DestroyLink = 23,
};
// Flags of device_write and device_read.
inline constexpr uint32_t kVxi11FlagEnd = 0x08;
inline constexpr uint32_t kVxi11FlagTermCharSet = 0x80;
// Reasons a device_read ended.
inline constexpr uint32_t kVxi11ReasonRequestCount = 0x01;
inline constexpr uint32_t kVxi11ReasonTermChar = 0x02;
inline constexpr uint32_t kVxi11ReasonEnd = 0x04;
enum Vxi11Error : uint32_t {
    kVxi11NoError = 0,
    kVxi11InvalidLink = 4,
    kVxi11ChannelNotEstablished = 6,
    kVxi11OperationNotSupported = 8,
    kVxi11DeviceLocked = 11,
    kVxi11IoTimeout = 15,
    kVxi11IoError = 17,
    kVxi11Aborted = 23,
};

// ---- Blocking record I/O on a stream socket (servers and test peers) ------------------------------
// Reads one whole record; false when the connection ended or the record is too large.
bool ReadRecord(int fd, std::string& record, size_t maxBytes = kMaxRecordBytes);
// Sends the record as one last fragment; false when the connection failed. Never raises SIGPIPE.
bool WriteRecord(int fd, std::string_view record);

}  // namespace quorvel::visa
