/*
 * Frames and parses ONC RPC messages carried over a TCP socket. XdrWriter appends big-endian words
 * and padded opaque data to a byte string. XdrReader walks a string_view with an offset and fails
 * rather than read past the end. ReadRpcRecord joins record-mark fragments into one message, and
 * ParseRpcCall takes the call header from it while leaving the arguments raw. RpcAcceptedReply
 * builds a reply that WriteRpcRecord sends back as a single last fragment.
 */
#include "onc_rpc.h"

#include <sys/socket.h>

#include <cerrno>

#include "loopback_server.h"

namespace quorvel {

namespace {

// A record larger than this is not a VXI-11 or portmapper message; refuse it rather than buffer it.
constexpr std::uint32_t kMaxRecord = 16u << 20;

// Loops until size bytes have arrived and retries a recv interrupted by a signal. A closed peer
// (0) or any other error returns false and leaves data partly filled.
bool ReceiveExactly(int socket, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t received = ::recv(socket, data, size, 0);
        if (received < 0 && errno == EINTR) continue;
        if (received <= 0) return false;
        data += received;
        size -= static_cast<std::size_t>(received);
    }
    return true;
}

}  // namespace

void XdrWriter::U32(std::uint32_t value) {
    // Most significant byte first: 0x01020304 becomes the bytes 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) bytes_ += static_cast<char>((value >> shift) & 0xFF);
}

void XdrWriter::Opaque(std::string_view data) {
    U32(static_cast<std::uint32_t>(data.size()));
    bytes_.append(data);
    // Pads to a multiple of four: 5 bytes get 3 zero bytes, and 8 bytes get none.
    bytes_.append((4 - data.size() % 4) % 4, '\0');
}

bool XdrReader::U32(std::uint32_t& value) {
    // Both readers check the remaining size before advancing, so offset_ never passes data_.size()
    // and this subtraction cannot wrap.
    if (data_.size() - offset_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(data_[offset_ + i]);
    offset_ += 4;
    return true;
}

bool XdrReader::Opaque(std::string& data) {
    std::uint32_t length = 0;
    if (!U32(length)) return false;
    // The padding is consumed as well, so length 5 takes 8 bytes; a body whose padding is cut off
    // fails the check below.
    const std::size_t padded = (static_cast<std::size_t>(length) + 3) / 4 * 4;
    if (data_.size() - offset_ < padded) return false;
    data.assign(data_.substr(offset_, length));
    offset_ += padded;
    return true;
}

bool ReadRpcRecord(int socket, std::string& record) {
    record.clear();
    for (;;) {
        unsigned char mark[4];
        if (!ReceiveExactly(socket, reinterpret_cast<char*>(mark), 4)) return false;
        // Bit 31 flags the last fragment, and the low 31 bits give this fragment's length.
        const std::uint32_t word =
            (std::uint32_t(mark[0]) << 24) | (mark[1] << 16) | (mark[2] << 8) | mark[3];
        const std::uint32_t length = word & 0x7FFFFFFFu;
        // The limit applies to the joined record, so many small fragments cannot push it past
        // kMaxRecord either.
        if (record.size() + length > kMaxRecord) return false;
        const std::size_t start = record.size();
        record.resize(start + length);
        if (length > 0 && !ReceiveExactly(socket, record.data() + start, length)) return false;
        if (word & 0x80000000u) return true;
    }
}

bool WriteRpcRecord(int socket, std::string_view record) {
    XdrWriter mark;
    // The whole record goes out as one fragment with the last-fragment bit set.
    mark.U32(0x80000000u | static_cast<std::uint32_t>(record.size()));
    std::string frame = mark.Bytes();
    frame.append(record);
    return SendAll(socket, frame.data(), frame.size());
}

bool ParseRpcCall(std::string_view record, RpcCall& call) {
    XdrReader reader(record);
    std::uint32_t messageType = 0, rpcVersion = 0, flavor = 0;
    std::string skipped;
    // msg_type 0 is CALL, so a reply or any other message type is refused.
    if (!reader.U32(call.xid) || !reader.U32(messageType) || messageType != 0) return false;
    if (!reader.U32(rpcVersion) || rpcVersion != 2) return false;
    if (!reader.U32(call.program) || !reader.U32(call.version) || !reader.U32(call.procedure)) return false;
    // Credentials, then verifier: each a flavour and an opaque body.
    for (int i = 0; i < 2; ++i) {
        if (!reader.U32(flavor) || !reader.Opaque(skipped)) return false;
    }
    // The arguments stay undecoded, in their XDR encoding.
    call.arguments.assign(reader.Rest());
    return true;
}

std::string RpcAcceptedReply(std::uint32_t xid, std::uint32_t acceptStat, std::string_view body) {
    XdrWriter writer;
    writer.U32(xid);
    writer.U32(1);  // REPLY
    writer.U32(0);  // MSG_ACCEPTED
    writer.U32(0);  // verifier AUTH_NONE
    writer.U32(0);  // with an empty body
    writer.U32(acceptStat);
    // The body is appended exactly as given, with no length word or padding added.
    return writer.Bytes() + std::string(body);
}

}  // namespace quorvel
