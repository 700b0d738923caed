/*
 * Implements a VXI-11 client over ONC RPC. Open asks the host's portmapper for the core channel's
 * port, connects the RpcClient, then creates a link whose id every later call carries. Write, Read
 * and Clear each send one or more core-channel RPCs, using the session's time-out both as the
 * device's io_timeout and, plus a margin, as the local wait. Each VXI-11 error word becomes a VISA
 * status through Vxi11ErrorToStatus. The destructor destroys the link only if CreateLink
 * succeeded.
 */
#include "platform/visa/vxi11_session.h"

#include <cstdlib>
#include <cstring>

#include "platform/visa/io_util.h"

namespace quorvel::visa {
namespace {

// The device itself gives up after io_timeout; the reply may take a little longer to arrive.
constexpr uint32_t kReplyMarginMs = 200;

// A value that is not a number (strtol gives 0) or lies outside 1..65535 falls back to
// kPortmapperPort; for example "70000" gives the default.
uint16_t PortmapperPort() {
    long p =
        std::strtol(EnvOr("QV_VXI11_PORTMAPPER_PORT", std::to_string(kPortmapperPort)).c_str(), nullptr, 10);
    return (p > 0 && p <= 0xFFFF) ? static_cast<uint16_t>(p) : kPortmapperPort;
}

}  // namespace

// Both link-loss codes become VI_ERROR_CONN_LOST; any code not listed becomes VI_ERROR_IO.
ViStatus Vxi11ErrorToStatus(uint32_t error) {
    switch (error) {
        case kVxi11NoError:
            return VI_SUCCESS;
        case kVxi11IoTimeout:
            return VI_ERROR_TMO;
        case kVxi11DeviceLocked:
            return VI_ERROR_RSRC_LOCKED;
        case kVxi11Aborted:
            return VI_ERROR_ABORT;
        case kVxi11InvalidLink:
        case kVxi11ChannelNotEstablished:
            return VI_ERROR_CONN_LOST;
        case kVxi11OperationNotSupported:
            return VI_ERROR_NSUP_OPER;
        default:
            return VI_ERROR_IO;
    }
}

Vxi11Session::Vxi11Session(std::string resourceName, uint16_t board)
    : Session(std::move(resourceName), VI_INTF_TCPIP, board) {}

// destroy_link is sent once with the default time-out and its result is ignored; it is skipped
// when no link was made or the connection is already gone.
Vxi11Session::~Vxi11Session() {
    if (linked_ && rpc_.Connected()) {
        XdrWriter args;
        args.U32(linkId_);
        XdrReader results;
        rpc_.Call(kVxi11CoreProgram, kVxi11CoreVersion, kVxi11DestroyLink, args, Deadline(kDefaultTimeoutMs),
                  &results);
    }
}

// Portmapper and connect failures both report VI_ERROR_RSRC_NFOUND, and a port of 0 means the core
// program is not registered there. CreateLink's status passes through. On any failure the
// unique_ptr frees the session with linked_ still false, so its destructor sends no destroy_link.
ViStatus Vxi11Session::Open(const ResourceName& name, const std::string& text,
                            std::unique_ptr<Session>* out) {
    uint16_t corePort = 0;
    ViStatus status = PortmapGetPort(name.host, PortmapperPort(), kVxi11CoreProgram, kVxi11CoreVersion,
                                     kConnectTimeoutMs, &corePort);
    if (status != VI_SUCCESS || corePort == 0) return VI_ERROR_RSRC_NFOUND;
    auto session = std::make_unique<Vxi11Session>(text, static_cast<uint16_t>(name.board));
    if (session->rpc_.Connect(name.host, corePort, kConnectTimeoutMs) != VI_SUCCESS)
        return VI_ERROR_RSRC_NFOUND;
    status = session->CreateLink(name.lanDevice);
    if (status != VI_SUCCESS) return status;
    *out = std::move(session);
    return VI_SUCCESS;
}

ViStatus Vxi11Session::CreateLink(const std::string& device) {
    XdrWriter args;
    args.U32(0x51560001);  // client id: only echoed in interrupts, which this library does not use
    args.U32(0);           // lockDevice: false
    args.U32(0);           // lock_timeout
    args.Opaque(device);
    XdrReader results;
    ViStatus status = rpc_.Call(kVxi11CoreProgram, kVxi11CoreVersion, kVxi11CreateLink, args,
                                Deadline(kConnectTimeoutMs), &results);
    // A create_link that times out is reported like an unreachable device.
    if (status != VI_SUCCESS) return status == VI_ERROR_TMO ? VI_ERROR_RSRC_NFOUND : status;
    uint32_t error = 0, lid = 0, abortPort = 0, maxRecv = 0;
    if (!results.U32(error) || !results.U32(lid) || !results.U32(abortPort) || !results.U32(maxRecv))
        return VI_ERROR_IO;
    if (error != kVxi11NoError)
        return error == kVxi11DeviceLocked ? VI_ERROR_RSRC_LOCKED : VI_ERROR_RSRC_NFOUND;
    linkId_ = lid;
    linked_ = true;
    // The protocol promises at least 1024; a smaller announcement is taken as that minimum.
    maxRecvSize_ = maxRecv >= 1024 ? maxRecv : 1024;
    if (maxRecvSize_ > 16u * 1024 * 1024) maxRecvSize_ = 16u * 1024 * 1024;
    return VI_SUCCESS;
}

// The sum is taken in 64 bits so it cannot wrap: 5000 ms gives 5200, while 0xFFFFFFFE gives
// 0xFFFFFFFE, so a finite time-out never turns into VI_TMO_INFINITE.
Deadline Vxi11Session::CallDeadline() const {
    if (timeoutMs_ == VI_TMO_INFINITE) return Deadline(VI_TMO_INFINITE);
    uint64_t ms = uint64_t{timeoutMs_} + kReplyMarginMs;
    return Deadline(ms >= VI_TMO_INFINITE ? VI_TMO_INFINITE - 1 : static_cast<uint32_t>(ms));
}

// do-while, so a count of 0 still sends one empty device_write, which carries END when enabled.
// For example, 2500 bytes with maxRecvSize_ 1024 go as 1024, 1024 and 452, and only the 452-byte
// piece can carry END.
ViStatus Vxi11Session::Write(const uint8_t* data, uint32_t count, uint32_t* written) {
    uint32_t done = 0;
    ViStatus status = VI_SUCCESS;
    do {
        uint32_t piece = count - done < maxRecvSize_ ? count - done : maxRecvSize_;
        bool last = done + piece == count;
        XdrWriter args;
        args.U32(linkId_);
        args.U32(timeoutMs_);  // io_timeout
        args.U32(0);           // lock_timeout
        args.U32(last && sendEndEnabled_ ? kVxi11FlagEnd : 0);
        args.Opaque(data + done, piece);
        XdrReader results;
        status = rpc_.Call(kVxi11CoreProgram, kVxi11CoreVersion, kVxi11DeviceWrite, args, CallDeadline(),
                           &results);
        if (status != VI_SUCCESS) break;
        uint32_t error = 0, size = 0;
        if (!results.U32(error) || !results.U32(size)) {
            status = VI_ERROR_IO;
            break;
        }
        // Clamped to the piece, so a device claiming more than it was sent cannot push done past
        // count; a smaller nonzero size loops to resend the rest.
        done += size < piece ? size : piece;
        if (error != 0) {
            status = Vxi11ErrorToStatus(error);
            break;
        }
        // size < piece excludes the empty write, where piece and size are both 0.
        if (size < piece && size == 0) {  // a device that takes nothing would loop forever
            status = VI_ERROR_IO;
            break;
        }
    } while (done < count);
    if (written) *written = done;
    return status;
}

// With count 0 the loop never runs and the result is VI_SUCCESS_MAX_CNT with 0 bytes.
ViStatus Vxi11Session::Read(uint8_t* buffer, uint32_t count, uint32_t* got) {
    uint32_t n = 0;
    ViStatus status = VI_SUCCESS_MAX_CNT;
    // Computed once, unlike each call's own deadline, so it bounds the whole loop.
    Deadline overall = CallDeadline();
    while (n < count) {
        XdrWriter args;
        args.U32(linkId_);
        args.U32(count - n);   // requestSize
        args.U32(timeoutMs_);  // io_timeout
        args.U32(0);           // lock_timeout
        args.U32(termCharEnabled_ ? kVxi11FlagTermCharSet : 0);
        args.U32(termChar_);
        XdrReader results;
        ViStatus call =
            rpc_.Call(kVxi11CoreProgram, kVxi11CoreVersion, kVxi11DeviceRead, args, CallDeadline(), &results);
        if (call != VI_SUCCESS) {
            status = call;
            break;
        }
        uint32_t error = 0, reason = 0;
        std::string_view data;
        if (!results.U32(error) || !results.U32(reason) || !results.Opaque(data)) {
            status = VI_ERROR_IO;
            break;
        }
        const uint32_t size = static_cast<uint32_t>(data.size());
        // Bytes beyond the space left in the buffer are dropped.
        uint32_t take = size < count - n ? size : count - n;
        if (take) std::memcpy(buffer + n, data.data(), take);
        n += take;
        // Checked after the copy, so bytes that arrive together with an error are still counted in
        // got.
        if (error != 0) {
            status = Vxi11ErrorToStatus(error);
            break;
        }
        // END is tested before the termination character, so a reply with both reasons gives
        // VI_SUCCESS. With VI_ATTR_SUPPRESS_END_EN on, END is ignored and reading continues.
        if ((reason & kVxi11ReasonEnd) && !suppressEndEnabled_) {
            status = VI_SUCCESS;
            break;
        }
        if (reason & kVxi11ReasonTermChar) {
            status = VI_SUCCESS_TERM_CHAR;
            break;
        }
        // Reached only when the reply had no END and no termination reason.
        if (n < count && overall.Expired()) {  // a device that keeps answering with nothing
            status = VI_ERROR_TMO;
            break;
        }
    }
    if (got) *got = n;
    return status;
}

// The session time-out is sent as io_timeout; a transport failure is returned as it is, and a
// device error goes through Vxi11ErrorToStatus.
ViStatus Vxi11Session::Clear() {
    XdrWriter args;
    args.U32(linkId_);
    args.U32(0);  // flags
    args.U32(0);  // lock_timeout
    args.U32(timeoutMs_);
    XdrReader results;
    ViStatus status =
        rpc_.Call(kVxi11CoreProgram, kVxi11CoreVersion, kVxi11DeviceClear, args, CallDeadline(), &results);
    if (status != VI_SUCCESS) return status;
    uint32_t error = 0;
    if (!results.U32(error)) return VI_ERROR_IO;
    return Vxi11ErrorToStatus(error);
}

}  // namespace quorvel::visa
