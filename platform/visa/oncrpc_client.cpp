#include "platform/visa/oncrpc_client.h"

#include <unistd.h>

#include <cerrno>

namespace quorvel::visa {
namespace {

constexpr uint32_t kCall = 0;
constexpr uint32_t kReply = 1;
constexpr uint32_t kRpcVersion = 2;
constexpr uint32_t kMsgAccepted = 0;
constexpr uint32_t kAcceptSuccess = 0;
constexpr uint32_t kLastFragment = 0x80000000u;
constexpr size_t kMaxRecord = 64u * 1024 * 1024;  // a sane cap against a garbage length

uint32_t GetBE(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

void XdrWriter::U32(uint32_t v) {
    bytes_.push_back(static_cast<uint8_t>(v >> 24));
    bytes_.push_back(static_cast<uint8_t>(v >> 16));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    bytes_.push_back(static_cast<uint8_t>(v));
}

void XdrWriter::Opaque(const uint8_t* data, size_t size) {
    U32(static_cast<uint32_t>(size));
    bytes_.insert(bytes_.end(), data, data + size);
    while (bytes_.size() % 4) bytes_.push_back(0);
}

bool XdrReader::U32(uint32_t* v) {
    if (bytes_.size() - pos_ < 4 || pos_ > bytes_.size()) return false;
    *v = GetBE(bytes_.data() + pos_);
    pos_ += 4;
    return true;
}

bool XdrReader::Opaque(const uint8_t** data, uint32_t* size) {
    uint32_t n = 0;
    if (!U32(&n)) return false;
    size_t padded = (static_cast<size_t>(n) + 3) & ~size_t{3};
    if (bytes_.size() - pos_ < padded) return false;
    *data = bytes_.data() + pos_;
    *size = n;
    pos_ += padded;
    return true;
}

RpcClient::~RpcClient() {
    if (fd_ >= 0) ::close(fd_);
}

ViStatus RpcClient::Connect(const std::string& host, uint16_t port, uint32_t timeoutMs) {
    return TcpConnect(host, port, timeoutMs, &fd_);
}

ViStatus RpcClient::ReceiveRecord(const Deadline& deadline, std::vector<uint8_t>* record) {
    record->clear();
    size_t pos = 0;  // parse position in inbox_
    for (;;) {
        // Take whole fragments out of what has arrived.
        while (inbox_.size() - pos >= 4) {
            uint32_t mark = GetBE(inbox_.data() + pos);
            size_t len = mark & ~kLastFragment;
            if (len > kMaxRecord || record->size() + len > kMaxRecord) return VI_ERROR_IO;
            if (inbox_.size() - pos - 4 < len) break;
            record->insert(record->end(), inbox_.begin() + static_cast<long>(pos + 4),
                           inbox_.begin() + static_cast<long>(pos + 4 + len));
            pos += 4 + len;
            if (mark & kLastFragment) {
                inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<long>(pos));
                return VI_SUCCESS;
            }
        }
        // Not complete yet: fragments consumed so far go back to the front on the next try.
        inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<long>(pos));
        pos = 0;
        if (!record->empty()) {
            // Keep the partial record's fragments in the inbox rather than losing them on a time-out.
            std::vector<uint8_t> rebuilt;
            XdrWriter w;
            w.U32(static_cast<uint32_t>(record->size()));
            rebuilt = w.Bytes();
            rebuilt.insert(rebuilt.end(), record->begin(), record->end());
            inbox_.insert(inbox_.begin(), rebuilt.begin(), rebuilt.end());
            record->clear();
        }
        WaitResult wr = WaitFd(fd_, false, deadline);
        if (wr == WaitResult::TimedOut) return VI_ERROR_TMO;
        if (wr == WaitResult::Failed) return VI_ERROR_IO;
        uint8_t chunk[8192];
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            inbox_.insert(inbox_.end(), chunk, chunk + n);
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return VI_ERROR_CONN_LOST;
    }
}

ViStatus RpcClient::Call(uint32_t program, uint32_t version, uint32_t procedure, const XdrWriter& args,
                         const Deadline& deadline, XdrReader* results) {
    if (fd_ < 0) return VI_ERROR_CONN_LOST;
    uint32_t xid = ++xid_;
    XdrWriter msg;
    msg.U32(0);  // record mark, filled in below
    msg.U32(xid);
    msg.U32(kCall);
    msg.U32(kRpcVersion);
    msg.U32(program);
    msg.U32(version);
    msg.U32(procedure);
    msg.U32(0);  // credentials: AUTH_NONE
    msg.U32(0);
    msg.U32(0);  // verifier: AUTH_NONE
    msg.U32(0);
    std::vector<uint8_t> bytes = msg.Bytes();
    bytes.insert(bytes.end(), args.Bytes().begin(), args.Bytes().end());
    uint32_t mark = kLastFragment | static_cast<uint32_t>(bytes.size() - 4);
    bytes[0] = static_cast<uint8_t>(mark >> 24);
    bytes[1] = static_cast<uint8_t>(mark >> 16);
    bytes[2] = static_cast<uint8_t>(mark >> 8);
    bytes[3] = static_cast<uint8_t>(mark);
    size_t written = 0;
    ViStatus status = WriteAll(fd_, true, bytes.data(), bytes.size(), deadline, &written);
    if (status != VI_SUCCESS) return status;

    for (;;) {
        std::vector<uint8_t> record;
        status = ReceiveRecord(deadline, &record);
        if (status != VI_SUCCESS) return status;
        XdrReader r(std::move(record), 0);
        uint32_t replyXid = 0, type = 0, replyStat = 0, verfFlavor = 0, acceptStat = 0;
        const uint8_t* verf = nullptr;
        uint32_t verfLen = 0;
        if (!r.U32(&replyXid) || !r.U32(&type)) return VI_ERROR_IO;
        if (replyXid != xid) continue;  // a late reply to an earlier call that timed out
        if (type != kReply || !r.U32(&replyStat) || replyStat != kMsgAccepted) return VI_ERROR_IO;
        if (!r.U32(&verfFlavor) || !r.Opaque(&verf, &verfLen) || !r.U32(&acceptStat)) return VI_ERROR_IO;
        if (acceptStat != kAcceptSuccess) return VI_ERROR_IO;
        *results = std::move(r);
        return VI_SUCCESS;
    }
}

ViStatus PortmapGetPort(const std::string& host, uint16_t portmapperPort, uint32_t program, uint32_t version,
                        uint32_t timeoutMs, uint16_t* port) {
    constexpr uint32_t kPortmapProgram = 100000, kPortmapVersion = 2, kGetPort = 3, kTcp = 6;
    RpcClient client;
    ViStatus status = client.Connect(host, portmapperPort, timeoutMs);
    if (status != VI_SUCCESS) return status;
    XdrWriter args;
    args.U32(program);
    args.U32(version);
    args.U32(kTcp);
    args.U32(0);
    XdrReader results;
    status = client.Call(kPortmapProgram, kPortmapVersion, kGetPort, args, Deadline(timeoutMs), &results);
    if (status != VI_SUCCESS) return status;
    uint32_t p = 0;
    if (!results.U32(&p) || p > 0xFFFF) return VI_ERROR_IO;
    *port = static_cast<uint16_t>(p);
    return VI_SUCCESS;
}

}  // namespace quorvel::visa
