/*
 * Holds XDR encoding and ONC RPC framing for both the calling and the answering side. XdrWriter
 * appends big-endian 32-bit words and zero-padded opaques, and XdrReader consumes them with bounds
 * checks. FrameRecord, TakeRecord, ReadRecord and WriteRecord apply record marking, to an
 * in-memory buffer or directly to a socket. RpcCallMessage, ParseRpcCall, RpcAcceptedReply and
 * ParseRpcReply build and parse message headers with AUTH_NONE credentials; the procedure
 * arguments or results follow the header already encoded.
 */
#include "platform/visa/xdr.h"

#include <sys/socket.h>

#include <cerrno>

namespace quorvel::visa {
namespace {

constexpr uint32_t kCall = 0;
constexpr uint32_t kReply = 1;
constexpr uint32_t kRpcVersion = 2;
constexpr uint32_t kMsgAccepted = 0;
constexpr uint32_t kAuthNone = 0;

// The caller must supply 4 readable bytes; for example 00 00 01 02 gives 258.
uint32_t GetBE(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

// Retries on EINTR. A peer close (0) or an error gives false, and bytes taken before that are lost
// to the caller.
bool ReceiveExactly(int fd, char* data, size_t size) {
    while (size > 0) {
        const ssize_t received = ::recv(fd, data, size, 0);
        if (received < 0 && errno == EINTR) continue;
        if (received <= 0) return false;
        data += received;
        size -= static_cast<size_t>(received);
    }
    return true;
}

}  // namespace

void XdrWriter::U32(uint32_t value) {
    // For example, 0x12345678 becomes the bytes 12 34 56 78.
    for (int shift = 24; shift >= 0; shift -= 8) bytes_ += static_cast<char>((value >> shift) & 0xFF);
}

void XdrWriter::Opaque(std::string_view data) {
    U32(static_cast<uint32_t>(data.size()));
    bytes_.append(data);
    // Pads to a multiple of 4: 5 bytes get 3 zeros, and 8 bytes get (4 - 0) % 4 = 0.
    bytes_.append((4 - data.size() % 4) % 4, '\0');
}

bool XdrReader::U32(uint32_t& value) {
    // Every advance is checked against the bytes left, so offset_ stays within the buffer and this
    // subtraction cannot wrap.
    if (bytes_.size() - offset_ < 4) return false;
    value = GetBE(bytes_.data() + offset_);
    offset_ += 4;
    return true;
}

bool XdrReader::Opaque(std::string_view& data) {
    const size_t start = offset_;
    uint32_t length = 0;
    if (!U32(length)) return false;
    // Rounds up to a multiple of 4; for example 5 becomes 8.
    const size_t padded = (static_cast<size_t>(length) + 3) & ~size_t{3};
    if (bytes_.size() - offset_ < padded) {
        // Rewinds past the length word too, so a failed Opaque leaves the reader unchanged.
        offset_ = start;
        return false;
    }
    // The view points into the reader's own bytes and is valid only while the reader lives.
    data = std::string_view(bytes_).substr(offset_, length);
    offset_ += padded;
    return true;
}

bool XdrReader::Opaque(std::string& data) {
    std::string_view view;
    if (!Opaque(view)) return false;
    data.assign(view);
    return true;
}

std::string FrameRecord(std::string_view record) {
    XdrWriter mark;
    // A single fragment with the last-fragment bit set; a 12-byte record gets the mark 0x8000000C.
    mark.U32(kLastFragment | static_cast<uint32_t>(record.size()));
    std::string frame = mark.Bytes();
    frame.append(record);
    return frame;
}

// For example, a 3-byte fragment without the last bit followed by a 2-byte one with it gives pos
// 13 and total 5. Those 13 bytes are erased and any later bytes stay for the next record.
// Incomplete leaves both strings untouched, and TooLarge is decided from the announced length
// before its data arrives.
RecordState TakeRecord(std::string& received, std::string& record, size_t maxBytes) {
    // First find out whether the last fragment is complete, then join; nothing is consumed until
    // the whole record is there.
    size_t pos = 0;
    size_t total = 0;
    for (;;) {
        if (received.size() - pos < 4) return RecordState::Incomplete;
        const uint32_t mark = GetBE(received.data() + pos);
        const size_t length = mark & ~kLastFragment;
        if (length > maxBytes || total + length > maxBytes) return RecordState::TooLarge;
        if (received.size() - pos - 4 < length) return RecordState::Incomplete;
        total += length;
        pos += 4 + length;
        if (mark & kLastFragment) break;
    }
    record.clear();
    record.reserve(total);
    for (size_t at = 0; at < pos;) {
        const uint32_t mark = GetBE(received.data() + at);
        const size_t length = mark & ~kLastFragment;
        record.append(received, at + 4, length);
        at += 4 + length;
    }
    received.erase(0, pos);
    return RecordState::Complete;
}

// The six header words are followed by AUTH_NONE credentials and verifier with empty bodies. The
// result is not framed; WriteRecord or FrameRecord adds the record mark.
std::string RpcCallMessage(uint32_t xid, uint32_t program, uint32_t version, uint32_t procedure,
                           std::string_view arguments) {
    XdrWriter message;
    for (uint32_t word : {xid, kCall, kRpcVersion, program, version, procedure}) message.U32(word);
    message.U32(kAuthNone);  // credentials
    message.U32(0);
    message.U32(kAuthNone);  // verifier
    message.U32(0);
    return message.Bytes() + std::string(arguments);
}

// Replies and RPC versions other than 2 are rejected. Credentials and verifier are skipped
// whatever their flavour, and everything after them is taken as the arguments.
bool ParseRpcCall(std::string_view message, RpcCall& call) {
    XdrReader reader(message);
    uint32_t type = 0, rpcVersion = 0, flavor = 0;
    std::string_view skipped;
    if (!reader.U32(call.xid) || !reader.U32(type) || type != kCall) return false;
    if (!reader.U32(rpcVersion) || rpcVersion != kRpcVersion) return false;
    if (!reader.U32(call.program) || !reader.U32(call.version) || !reader.U32(call.procedure)) return false;
    // Credentials, then verifier: each a flavour and an opaque body.
    for (int i = 0; i < 2; ++i) {
        if (!reader.U32(flavor) || !reader.Opaque(skipped)) return false;
    }
    call.arguments.assign(reader.Rest());
    return true;
}

std::string RpcAcceptedReply(uint32_t xid, uint32_t acceptStat, std::string_view results) {
    XdrWriter writer;
    writer.U32(xid);
    writer.U32(kReply);
    writer.U32(kMsgAccepted);
    writer.U32(kAuthNone);  // verifier with an empty body
    writer.U32(0);
    writer.U32(acceptStat);
    return writer.Bytes() + std::string(results);
}

// A denied reply returns true with accepted false and no other field filled in, so callers must
// test accepted. acceptStat is not checked here; the reader moves into results, positioned at the
// first result word.
bool ParseRpcReply(std::string message, RpcReply& reply) {
    XdrReader reader(std::move(message));
    uint32_t type = 0, replyStat = 0, flavor = 0;
    std::string_view verifier;
    if (!reader.U32(reply.xid) || !reader.U32(type) || type != kReply || !reader.U32(replyStat)) return false;
    reply.accepted = replyStat == kMsgAccepted;
    if (!reply.accepted) return true;
    if (!reader.U32(flavor) || !reader.Opaque(verifier) || !reader.U32(reply.acceptStat)) return false;
    reply.results = std::move(reader);
    return true;
}

// Blocks until a fragment with the last bit arrives. The size limit is checked before each resize,
// so an announced huge length allocates nothing. On false, record may hold a partial record.
bool ReadRecord(int fd, std::string& record, size_t maxBytes) {
    record.clear();
    for (;;) {
        char mark[4];
        if (!ReceiveExactly(fd, mark, 4)) return false;
        const uint32_t word = GetBE(mark);
        const size_t length = word & ~kLastFragment;
        if (length > maxBytes || record.size() + length > maxBytes) return false;
        const size_t start = record.size();
        record.resize(start + length);
        if (length > 0 && !ReceiveExactly(fd, record.data() + start, length)) return false;
        if (word & kLastFragment) return true;
    }
}

bool WriteRecord(int fd, std::string_view record) {
    const std::string frame = FrameRecord(record);
    size_t done = 0;
    while (done < frame.size()) {
        // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE.
        const ssize_t sent = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        done += static_cast<size_t>(sent);
    }
    return true;
}

}  // namespace quorvel::visa
