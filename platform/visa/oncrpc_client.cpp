#include "platform/visa/oncrpc_client.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace quorvel::visa {
namespace {

// A UDP datagram may be lost: the call is sent again after this long without a reply.
constexpr int kUdpResendMs = 250;

uint32_t NextUdpXid() {
    static std::atomic<uint32_t> xid{0x51570000};
    return ++xid;
}

// Takes the port from a GETPORT reply.
ViStatus PortFromReply(std::string message, uint32_t xid, bool* matched, uint16_t* port) {
    RpcReply reply;
    *matched = false;
    if (!ParseRpcReply(std::move(message), reply)) return VI_ERROR_IO;
    if (reply.xid != xid) return VI_SUCCESS;  // a late answer to an earlier datagram
    *matched = true;
    if (!reply.accepted || reply.acceptStat != kRpcSuccess) return VI_ERROR_IO;
    uint32_t p = 0;
    if (!reply.results.U32(p) || p > 0xFFFF) return VI_ERROR_IO;
    *port = static_cast<uint16_t>(p);
    return VI_SUCCESS;
}

// One GETPORT call on a connected datagram socket, sent again every kUdpResendMs until the answer
// or the deadline. VI_ERROR_RSRC_NFOUND when the address reports the port closed.
ViStatus UdpCall(int fd, const std::string& call, uint32_t xid, const Deadline& deadline, uint16_t* port) {
    while (!deadline.Expired()) {
        if (::send(fd, call.data(), call.size(), MSG_NOSIGNAL) < 0 && errno != EINTR)
            return errno == ECONNREFUSED ? VI_ERROR_RSRC_NFOUND : VI_ERROR_IO;
        const Deadline resend(static_cast<uint32_t>(kUdpResendMs));
        while (!resend.Expired() && !deadline.Expired()) {
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, std::min(resend.RemainingMs(), deadline.RemainingMs()));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            char datagram[1024];
            const ssize_t n = ::recv(fd, datagram, sizeof datagram, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return errno == ECONNREFUSED ? VI_ERROR_RSRC_NFOUND : VI_ERROR_IO;
            bool matched = false;
            const ViStatus status =
                PortFromReply(std::string(datagram, static_cast<size_t>(n)), xid, &matched, port);
            if (matched) return status;
        }
    }
    return VI_ERROR_TMO;
}

// GETPORT over UDP, to each address of the host in turn.
ViStatus UdpGetPort(const std::string& host, uint16_t portmapperPort, const XdrWriter& args,
                    uint32_t timeoutMs, uint16_t* port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(portmapperPort);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0 || !list)
        return VI_ERROR_RSRC_NFOUND;
    const Deadline deadline(timeoutMs);
    ViStatus status = VI_ERROR_RSRC_NFOUND;
    for (addrinfo* a = list; a && status != VI_SUCCESS && !deadline.Expired(); a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Connected, so that only this peer's datagrams arrive and a closed port reports back.
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            const uint32_t xid = NextUdpXid();
            status = UdpCall(
                fd,
                RpcCallMessage(xid, kPortmapperProgram, kPortmapperVersion, kPortmapperGetPort, args.Bytes()),
                xid, deadline, port);
        }
        ::close(fd);
    }
    ::freeaddrinfo(list);
    return status;
}

}  // namespace

RpcClient::~RpcClient() {
    if (fd_ >= 0) ::close(fd_);
}

ViStatus RpcClient::Connect(const std::string& host, uint16_t port, uint32_t timeoutMs) {
    return TcpConnect(host, port, timeoutMs, &fd_);
}

ViStatus RpcClient::ReceiveRecord(const Deadline& deadline, std::string* record) {
    for (;;) {
        switch (TakeRecord(inbox_, *record)) {
            case RecordState::Complete:
                return VI_SUCCESS;
            case RecordState::TooLarge:
                return VI_ERROR_IO;
            case RecordState::Incomplete:
                break;
        }
        // Bytes of a record not yet complete stay in the inbox, also across a time-out.
        WaitResult wr = WaitFd(fd_, false, deadline);
        if (wr == WaitResult::TimedOut) return VI_ERROR_TMO;
        if (wr == WaitResult::Failed) return VI_ERROR_IO;
        char chunk[8192];
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            inbox_.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return VI_ERROR_CONN_LOST;
    }
}

ViStatus RpcClient::Call(uint32_t program, uint32_t version, uint32_t procedure, const XdrWriter& args,
                         const Deadline& deadline, XdrReader* results) {
    if (fd_ < 0) return VI_ERROR_CONN_LOST;
    const uint32_t xid = ++xid_;
    const std::string frame = FrameRecord(RpcCallMessage(xid, program, version, procedure, args.Bytes()));
    size_t written = 0;
    ViStatus status =
        WriteAll(fd_, true, reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), deadline, &written);
    if (status != VI_SUCCESS) return status;

    for (;;) {
        std::string record;
        status = ReceiveRecord(deadline, &record);
        if (status != VI_SUCCESS) return status;
        RpcReply reply;
        if (!ParseRpcReply(std::move(record), reply)) return VI_ERROR_IO;
        if (reply.xid != xid) continue;  // a late reply to an earlier call that timed out
        if (!reply.accepted || reply.acceptStat != kRpcSuccess) return VI_ERROR_IO;
        *results = std::move(reply.results);
        return VI_SUCCESS;
    }
}

ViStatus PortmapGetPort(const std::string& host, uint16_t portmapperPort, uint32_t program, uint32_t version,
                        uint32_t timeoutMs, uint16_t* port) {
    XdrWriter args;
    args.U32(program);
    args.U32(version);
    args.U32(kIpProtoTcp);
    args.U32(0);
    RpcClient client;
    ViStatus status = client.Connect(host, portmapperPort, timeoutMs);
    // Refused (or no such host): the portmapper may still answer datagrams. A time-out is not
    // retried, so an unreachable host costs the caller the time-out once.
    if (status == VI_ERROR_RSRC_NFOUND) return UdpGetPort(host, portmapperPort, args, timeoutMs, port);
    if (status != VI_SUCCESS) return status;
    XdrReader results;
    status = client.Call(kPortmapperProgram, kPortmapperVersion, kPortmapperGetPort, args,
                         Deadline(timeoutMs), &results);
    if (status != VI_SUCCESS) return status;
    uint32_t p = 0;
    if (!results.U32(p) || p > 0xFFFF) return VI_ERROR_IO;
    *port = static_cast<uint16_t>(p);
    return VI_SUCCESS;
}

}  // namespace quorvel::visa
