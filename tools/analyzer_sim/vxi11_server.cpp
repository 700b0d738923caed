#include "vxi11_server.h"

#include <algorithm>
#include <map>

#include "onc_rpc.h"

namespace quorvel {

namespace {

constexpr std::uint32_t kMaxReceiveSize = 1u << 20;

}  // namespace

bool Vxi11Server::Start(std::uint16_t corePort, std::uint16_t portmapperPort, std::string* error) {
    if (!core_.Start(
            corePort, [this](int socket) { ServeCore(socket); }, error))
        return false;
    if (!portmapper_.Start(
            portmapperPort, [this](int socket) { ServePortmapper(socket); }, error)) {
        core_.Stop();
        return false;
    }
    return true;
}

void Vxi11Server::Stop() {
    portmapper_.Stop();
    core_.Stop();
}

void Vxi11Server::ServePortmapper(int socket) {
    std::string record;
    while (ReadRpcRecord(socket, record)) {
        RpcCall call;
        if (!ParseRpcCall(record, call)) return;
        std::string reply;
        if (call.program != kPortmapperProgram) {
            reply = RpcAcceptedReply(call.xid, kRpcProgUnavail);
        } else if (call.version != kPortmapperVersion) {
            XdrWriter range;
            range.U32(kPortmapperVersion);
            range.U32(kPortmapperVersion);
            reply = RpcAcceptedReply(call.xid, kRpcProgMismatch, range.Bytes());
        } else if (call.procedure == 0) {
            reply = RpcAcceptedReply(call.xid, kRpcSuccess);
        } else if (call.procedure == kPortmapperGetPort) {
            XdrReader args(call.arguments);
            std::uint32_t program = 0, version = 0, protocol = 0, unused = 0;
            if (!args.U32(program) || !args.U32(version) || !args.U32(protocol) || !args.U32(unused)) {
                reply = RpcAcceptedReply(call.xid, kRpcGarbageArgs);
            } else {
                const bool core =
                    program == kVxi11CoreProgram && version == kVxi11CoreVersion && protocol == kIpProtoTcp;
                XdrWriter port;
                port.U32(core ? CorePort() : 0);
                reply = RpcAcceptedReply(call.xid, kRpcSuccess, port.Bytes());
            }
        } else {
            reply = RpcAcceptedReply(call.xid, kRpcProcUnavail);
        }
        if (!WriteRpcRecord(socket, reply)) return;
    }
}

void Vxi11Server::ServeCore(int socket) {
    // Links of this connection and the write data each has gathered until END.
    std::map<std::uint32_t, std::string> links;
    std::uint32_t nextLink = 1;
    std::string record;
    while (ReadRpcRecord(socket, record)) {
        RpcCall call;
        if (!ParseRpcCall(record, call)) return;
        if (instrument_.Faults().linkClosed) return;
        if (call.program != kVxi11CoreProgram) {
            if (!WriteRpcRecord(socket, RpcAcceptedReply(call.xid, kRpcProgUnavail))) return;
            continue;
        }
        if (call.version != kVxi11CoreVersion) {
            XdrWriter range;
            range.U32(kVxi11CoreVersion);
            range.U32(kVxi11CoreVersion);
            if (!WriteRpcRecord(socket, RpcAcceptedReply(call.xid, kRpcProgMismatch, range.Bytes()))) return;
            continue;
        }
        XdrReader args(call.arguments);
        XdrWriter body;
        bool garbage = false;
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
                link = nextLink++;
                links[link];
                body.U32(kVxi11NoError);
                body.U32(link);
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
                found->second += data;
                bool written = true;
                if (flags & kVxi11FlagEnd) {
                    written = instrument_.Write(found->second);
                    found->second.clear();
                }
                body.U32(written ? kVxi11NoError : kVxi11IoError);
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
                const auto chunk = instrument_.Read(std::min(requestSize, kMaxReceiveSize),
                                                    static_cast<int>(std::min(ioTimeout, 3600000u)));
                if (chunk.status == SimInstrument::ReadStatus::Closed) return;
                if (chunk.status == SimInstrument::ReadStatus::Timeout) {
                    body.U32(kVxi11IoTimeout);
                    body.U32(0);
                    body.Opaque({});
                    break;
                }
                body.U32(kVxi11NoError);
                body.U32(chunk.end ? kVxi11ReasonEnd : kVxi11ReasonRequestCount);
                body.Opaque(chunk.bytes);
                break;
            }
            case kVxi11DeviceReadStb: {
                if (!args.U32(link)) {
                    garbage = true;
                    break;
                }
                body.U32(links.count(link) ? kVxi11NoError : kVxi11InvalidLink);
                body.U32(instrument_.StatusByte());
                break;
            }
            case kVxi11DeviceClear: {
                if (!args.U32(link)) {
                    garbage = true;
                    break;
                }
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
                if (!WriteRpcRecord(socket, RpcAcceptedReply(call.xid, kRpcProcUnavail))) return;
                continue;
        }
        const std::string reply = garbage ? RpcAcceptedReply(call.xid, kRpcGarbageArgs)
                                          : RpcAcceptedReply(call.xid, kRpcSuccess, body.Bytes());
        if (!WriteRpcRecord(socket, reply)) return;
    }
}

}  // namespace quorvel
