/*
 * Serves the VXI-11 core RPC program over TCP for one simulated instrument, plus a portmapper on
 * TCP and UDP that tells clients the core port. Start brings up the core listener, then the TCP
 * portmapper, then a UDP socket with its own thread, and calls Stop if any later step fails. Both
 * TCP handlers read record-marked RPC calls in a loop and end the connection when a record cannot
 * be read or parsed, or a reply cannot be written. PortmapperReply is shared by the TCP handler
 * and the UDP thread. ServeCore keeps its link table per connection, so links end with the
 * connection that made them.
 */
#include "vxi11_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace quorvel {

using namespace visa;

namespace {

// Largest transfer size: create_link offers it to the client as the maximum receive size, and each
// device_read request is capped to it (1 << 20 is 1048576 bytes).
constexpr std::uint32_t kMaxReceiveSize = 1u << 20;

}  // namespace

// The lambdas capture this, so the listener threads call back into this server, which must outlive
// them.
bool Vxi11Server::Start(std::uint16_t corePort, std::uint16_t portmapperPort, std::string* error) {
    const auto serveCore = [this](int socket) { ServeCore(socket); };
    const auto servePortmapper = [this](int socket) { ServePortmapper(socket); };
    // The core starts first so that CorePort() already holds the real port, even when 0 was asked
    // for, by the time the portmapper can answer GETPORT.
    if (!core_.Start(corePort, serveCore, error)) return false;
    // The UDP socket is bound only after the TCP portmapper has its port, because it reuses
    // PortmapperPort(). On failure, Stop takes down the core listener and whatever else was
    // started.
    if (!portmapper_.Start(portmapperPort, servePortmapper, error) || !StartUdpPortmapper(error)) {
        Stop();
        return false;
    }
    return true;
}

void Vxi11Server::Stop() {
    // The flag is set before the join so the UDP thread leaves its loop within one 50 ms poll. The
    // socket is closed only after the join, so the thread never polls a closed descriptor. On a
    // second call, nothing is left to join and udpSocket_ is already -1.
    udpStopping_ = true;
    if (udpThread_.joinable()) udpThread_.join();
    if (udpSocket_ >= 0) ::close(udpSocket_);
    udpSocket_ = -1;
    portmapper_.Stop();
    core_.Stop();
}

// Checks go in order: program, then version, then procedure, then arguments. The first mismatch
// decides the RPC accept status.
std::string Vxi11Server::PortmapperReply(const RpcCall& call) const {
    if (call.program != kPortmapperProgram) return RpcAcceptedReply(call.xid, kRpcProgUnavail);
    if (call.version != kPortmapperVersion) {
        // A PROG_MISMATCH body carries the lowest and highest supported versions, both the single
        // version served here.
        XdrWriter range;
        range.U32(kPortmapperVersion);
        range.U32(kPortmapperVersion);
        return RpcAcceptedReply(call.xid, kRpcProgMismatch, range.Bytes());
    }
    // Procedure 0 is the RPC null procedure, which clients use to probe the service; it gets an
    // empty success reply.
    if (call.procedure == 0) return RpcAcceptedReply(call.xid, kRpcSuccess);
    if (call.procedure != kPortmapperGetPort) return RpcAcceptedReply(call.xid, kRpcProcUnavail);
    XdrReader args(call.arguments);
    std::uint32_t program = 0, version = 0, protocol = 0, unused = 0;
    // GETPORT arguments are four words: program, version, protocol and port. The port word is read
    // only to check the length and is not used.
    if (!args.U32(program) || !args.U32(version) || !args.U32(protocol) || !args.U32(unused)) {
        return RpcAcceptedReply(call.xid, kRpcGarbageArgs);
    }
    // Only the VXI-11 core program at its version over TCP is registered. Any other lookup, such
    // as the same program asked for over UDP, gets port 0, the portmapper's answer for an
    // unregistered program.
    const bool core = program == kVxi11CoreProgram && version == kVxi11CoreVersion && protocol == kIpProtoTcp;
    XdrWriter port;
    port.U32(core ? CorePort() : 0);
    return RpcAcceptedReply(call.xid, kRpcSuccess, port.Bytes());
}

void Vxi11Server::ServePortmapper(int socket) {
    std::string record;
    while (ReadRecord(socket, record)) {
        RpcCall call;
        // A record that does not parse as an RPC call has no xid to answer, so the connection is
        // dropped.
        if (!ParseRpcCall(record, call)) return;
        if (!WriteRecord(socket, PortmapperReply(call))) return;
    }
}

bool Vxi11Server::StartOrFreePortmapper(std::uint16_t corePort, std::uint16_t portmapperPort,
                                        bool portmapperFixed, std::string* error) {
    // If the first attempt fails, a portmapper port that was not fixed is retried as 0 so a free
    // port is picked. The core port stays the same, and error holds the message of the last failed
    // attempt.
    if (Start(corePort, portmapperPort, error)) return true;
    return !portmapperFixed && Start(corePort, 0, error);
}

bool Vxi11Server::StartUdpPortmapper(std::string* error) {
    // Clients ask the portmapper over UDP first (the C library's getport does), so it answers there
    // too, on the same port number.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Binds to the same address as the TCP portmapper, so a client that reaches one finds the
    // other on the same port number.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(PortmapperPort());
    address.sin_addr.s_addr = htonl(portmapper_.Address());
    // socket and bind failures share one path; errno still holds the cause from whichever call
    // failed.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (error) *error = std::string("UDP portmapper: ") + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    udpSocket_ = fd;
    // Reset here so that a server started again after Stop runs its loop instead of quitting at
    // once.
    udpStopping_ = false;
    udpThread_ = std::thread([this] {
        // recvfrom discards the rest of a datagram longer than this buffer, and the truncated call
        // normally fails to parse.
        char buffer[9000];
        while (!udpStopping_) {
            pollfd waitFor{udpSocket_, POLLIN, 0};
            // The 50 ms timeout bounds how long Stop waits at the join. Timeouts and poll errors
            // go back to check the flag.
            if (::poll(&waitFor, 1, 50) <= 0) continue;
            sockaddr_in peer{};
            socklen_t peerLength = sizeof peer;
            const ssize_t received = ::recvfrom(udpSocket_, buffer, sizeof buffer, 0,
                                                reinterpret_cast<sockaddr*>(&peer), &peerLength);
            RpcCall call;
            // Empty or unparsable datagrams get no reply.
            if (received <= 0 ||
                !ParseRpcCall(std::string_view(buffer, static_cast<std::size_t>(received)), call)) {
                continue;
            }
            // The reply goes back to the sender's address; a failed sendto is ignored, and the
            // client may retry.
            const std::string reply = PortmapperReply(call);
            ::sendto(udpSocket_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&peer),
                     peerLength);
        }
    });
    return true;
}

void Vxi11Server::ServeCore(int socket) {
    // Links of this connection and the write data each has gathered until END.
    std::map<std::uint32_t, std::string> links;
    // Link ids count from 1 within each connection, so two connections can both hold link 1.
    std::uint32_t nextLink = 1;
    std::string record;
    while (ReadRecord(socket, record)) {
        RpcCall call;
        if (!ParseRpcCall(record, call)) return;
        // The instrument's link-closed fault drops the connection without a reply, as a lost link
        // would.
        if (instrument_.Faults().linkClosed) return;
        if (call.program != kVxi11CoreProgram) {
            if (!WriteRecord(socket, RpcAcceptedReply(call.xid, kRpcProgUnavail))) return;
            continue;
        }
        if (call.version != kVxi11CoreVersion) {
            XdrWriter range;
            range.U32(kVxi11CoreVersion);
            range.U32(kVxi11CoreVersion);
            if (!WriteRecord(socket, RpcAcceptedReply(call.xid, kRpcProgMismatch, range.Bytes()))) return;
            continue;
        }
        XdrReader args(call.arguments);
        XdrWriter body;
        bool garbage = false;
        // Set by the procedures that take a link id; CreateLink sets it to the new id.
        std::uint32_t link = 0;
        switch (call.procedure) {
            case kVxi11CreateLink: {
                std::uint32_t clientId = 0, lockDevice = 0, lockTimeout = 0;
                std::string device;
                if (!args.U32(clientId) || !args.U32(lockDevice) || !args.U32(lockTimeout) ||
                    !args.Opaque(device)) {
                    garbage = true;
                    break;
                }
                // The device name and lock arguments are parsed for length only; every create_link
                // succeeds.
                link = nextLink++;
                // Creates the link with an empty write buffer.
                links[link];
                body.U32(kVxi11NoError);
                body.U32(link);
                // The create_link reply fields in order: error, link id, abort port and maximum
                // receive size.
                body.U32(0);  // no abort channel
                body.U32(kMaxReceiveSize);
                break;
            }
            case kVxi11DeviceWrite: {
                std::uint32_t ioTimeout = 0, lockTimeout = 0, flags = 0;
                std::string data;
                if (!args.U32(link) || !args.U32(ioTimeout) || !args.U32(lockTimeout) || !args.U32(flags) ||
                    !args.Opaque(data)) {
                    garbage = true;
                    break;
                }
                auto found = links.find(link);
                if (found == links.end()) {
                    body.U32(kVxi11InvalidLink);
                    body.U32(0);
                    break;
                }
                // Data is gathered until a write carries END, then the whole message goes to the
                // instrument. For example, "FREQ " without END and then "1e9" with END makes the
                // instrument receive "FREQ 1e9".
                found->second += data;
                bool written = true;
                if (flags & kVxi11FlagEnd) {
                    written = instrument_.Write(found->second);
                    found->second.clear();
                }
                body.U32(written ? kVxi11NoError : kVxi11IoError);
                // The size reported is this call's data, not the gathered message. A write without
                // END always reports success.
                body.U32(written ? static_cast<std::uint32_t>(data.size()) : 0);
                break;
            }
            case kVxi11DeviceRead: {
                std::uint32_t requestSize = 0, ioTimeout = 0, lockTimeout = 0, flags = 0, termChar = 0;
                if (!args.U32(link) || !args.U32(requestSize) || !args.U32(ioTimeout) ||
                    !args.U32(lockTimeout) || !args.U32(flags) || !args.U32(termChar)) {
                    garbage = true;
                    break;
                }
                if (!links.count(link)) {
                    body.U32(kVxi11InvalidLink);
                    body.U32(0);
                    body.Opaque({});
                    break;
                }
                // The timeout is capped at one hour (3600000 ms) so the cast to int cannot
                // overflow.
                const auto chunk = instrument_.Read(std::min(requestSize, kMaxReceiveSize),
                                                    static_cast<int>(std::min(ioTimeout, 3600000u)));
                // A closed instrument ends the connection with no reply, so the client sees the
                // link drop.
                if (chunk.status == SimInstrument::ReadStatus::Closed) return;
                if (chunk.status == SimInstrument::ReadStatus::Timeout) {
                    body.U32(kVxi11IoTimeout);
                    body.U32(0);
                    body.Opaque({});
                    break;
                }
                body.U32(kVxi11NoError);
                // The reason is END when the chunk finishes the instrument's message, and the
                // request count otherwise, which tells the client to read again.
                body.U32(chunk.end ? kVxi11ReasonEnd : kVxi11ReasonRequestCount);
                body.Opaque(chunk.bytes);
                break;
            }
            case kVxi11DeviceReadStb: {
                if (!args.U32(link)) {
                    garbage = true;
                    break;
                }
                // The status byte is sent even for an unknown link, alongside the invalid-link
                // error.
                body.U32(links.count(link) ? kVxi11NoError : kVxi11InvalidLink);
                body.U32(instrument_.StatusByte());
                break;
            }
            case kVxi11DeviceClear: {
                if (!args.U32(link)) {
                    garbage = true;
                    break;
                }
                // Clears the instrument and drops only this link's unfinished write data; other
                // links keep theirs.
                if (links.count(link)) {
                    instrument_.Clear();
                    links[link].clear();
                }
                body.U32(links.count(link) ? kVxi11NoError : kVxi11InvalidLink);
                break;
            }
            case kVxi11DestroyLink: {
                if (!args.U32(link)) {
                    garbage = true;
                    break;
                }
                // erase returns the number of links removed, 0 for an id that was never created or
                // is already destroyed.
                body.U32(links.erase(link) ? kVxi11NoError : kVxi11InvalidLink);
                break;
            }
            case kVxi11DeviceTrigger:
            case kVxi11DeviceRemote:
            case kVxi11DeviceLocal:
            case kVxi11DeviceLock:
            case kVxi11DeviceUnlock:
                // Nothing to do for a simulated instrument with a single controller.
                body.U32(kVxi11NoError);
                break;
            default:
                // Service requests, docmd and the interrupt channel are not simulated.
                if (!WriteRecord(socket, RpcAcceptedReply(call.xid, kRpcProcUnavail))) return;
                continue;
        }
        // Garbage arguments get GARBAGE_ARGS with no body, whatever the switch had written.
        const std::string reply = garbage ? RpcAcceptedReply(call.xid, kRpcGarbageArgs)
                                          : RpcAcceptedReply(call.xid, kRpcSuccess, body.Bytes());
        if (!WriteRecord(socket, reply)) return;
    }
}

}  // namespace quorvel
