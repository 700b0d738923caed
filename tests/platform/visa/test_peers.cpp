/*
 * Runs the in-process peers the VISA tests talk to. LoopbackServer accepts TCP connections on a
 * loopback port the kernel picks and runs the script on a separate thread for each connection. The
 * blocking helpers ReadExactly, ReadLine and SendAll are what those scripts use.
 * FakeVxi11Instrument joins two LoopbackServers: one answers portmapper GETPORT with the core
 * port, and one serves the core procedures. Both share the queued reply and the call logs with the
 * test thread under lock_. UdpOnlyPortmapper answers GETPORT only over UDP, while a bound TCP
 * socket that never listens holds the same port number.
 */
#include "test_peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/visa/xdr.h"

namespace quorvel::visa::test {

// The zeroed address has port 0, so bind lets the kernel pick a free port, which getsockname then
// reads back into a.sin_port.
LoopbackServer::LoopbackServer(Script script) : script_(std::move(script)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listenFd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Polls with a 20 ms timeout so stop_ is checked at least that often. Each accepted connection
    // is recorded in clientFds_ and gets a worker thread of its own that runs the script.
    acceptor_ = std::thread([this] {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> guard(lock_);
            clientFds_.push_back(fd);
            workers_.emplace_back([this, fd] { script_(fd); });
        }
    });
}

// The order matters. Joining the acceptor first means no connection or worker can be added later.
// Shutting the client sockets down makes scripts blocked in a read see end of file and return. The
// descriptors are closed only after every worker has been joined, so no script can use a number
// the system has already handed out again.
LoopbackServer::~LoopbackServer() {
    stop_ = true;
    acceptor_.join();
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (int fd : clientFds_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& w : workers_) w.join();
    for (int fd : clientFds_) ::close(fd);
    ::close(listenFd_);
}

// Loops because read may return fewer bytes than asked. End of file or an error returns false, and
// the caller cannot tell how many bytes had arrived before that.
bool ReadExactly(int fd, void* buffer, size_t n) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (n > 0) {
        ssize_t r = ::read(fd, p, n);
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// Reads one byte at a time so nothing after the line feed is taken from the socket. If the peer
// closes first, the partial line, or an empty string, comes back without a line feed.
std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (ReadExactly(fd, &c, 1)) {
        line += c;
        if (c == '\n') break;
    }
    return line;
}

// MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE. On an
// error or a zero return, the rest is quietly left unsent.
void SendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

namespace {

// Reads one RPC call; false when the connection ended.
bool ReadCall(int fd, RpcCall* call) {
    // A record that does not parse as a call also returns false, which ends the serving loop just
    // like a closed connection.
    std::string record;
    return ReadRecord(fd, record) && ParseRpcCall(record, *call);
}

void SendReply(int fd, uint32_t xid, const XdrWriter& results) {
    WriteRecord(fd, RpcAcceptedReply(xid, kRpcSuccess, results.Bytes()));
}

}  // namespace

// Both servers are declared after the shared state in the class, so they are built last and
// destroyed first, joining their threads before the state those threads use goes away.
FakeVxi11Instrument::FakeVxi11Instrument()
    : core_([this](int fd) { ServeCore(fd); }), portmapper_([this](int fd) { ServePortmapper(fd); }) {}

void FakeVxi11Instrument::QueueReply(const std::string& reply) {
    std::lock_guard<std::mutex> guard(lock_);
    pending_ += reply;
}

std::vector<FakeVxi11Instrument::WriteCall> FakeVxi11Instrument::Writes() {
    std::lock_guard<std::mutex> guard(lock_);
    return writes_;
}

std::vector<std::string> FakeVxi11Instrument::Procedures() {
    std::lock_guard<std::mutex> guard(lock_);
    return procedures_;
}

std::string FakeVxi11Instrument::LinkDevice() {
    std::lock_guard<std::mutex> guard(lock_);
    return linkDevice_;
}

// Only the first argument word, the program number, is read. A GETPORT for the VXI-11 core program
// gets the core server's port, and anything else gets 0.
void FakeVxi11Instrument::ServePortmapper(int fd) {
    RpcCall call;
    while (ReadCall(fd, &call)) {
        XdrReader args(call.arguments);
        uint32_t program = 0;
        args.U32(program);
        XdrWriter out;
        out.U32(call.procedure == kPortmapperGetPort && program == kVxi11CoreProgram ? core_.Port() : 0);
        SendReply(fd, call.xid, out);
    }
}

void FakeVxi11Instrument::ServeCore(int fd) {
    RpcCall call;
    while (ReadCall(fd, &call)) {
        XdrReader args(call.arguments);
        XdrWriter out;
        uint32_t skipped = 0;
        // The lock is held while the shared state changes and released before the reply is sent,
        // so test-thread calls such as Writes() are not held up by the socket.
        std::unique_lock<std::mutex> guard(lock_);
        switch (call.procedure) {
            // Skips the three words before the device name. It answers with no error, link id 7,
            // abort port 0 and the configured maxRecvSize, which decides how the client splits
            // long writes.
            case kVxi11CreateLink: {
                procedures_.push_back("create_link");
                args.U32(skipped);
                args.U32(skipped);
                args.U32(skipped);
                args.Opaque(linkDevice_);
                out.U32(kVxi11NoError);
                out.U32(7);
                out.U32(0);
                out.U32(maxRecvSize);
                break;
            }
            case kVxi11DeviceWrite: {
                procedures_.push_back("device_write");
                uint32_t flags = 0;
                std::string data;
                // The three words before the flags are skipped. The flags word carries the END bit
                // (8) that the tests check.
                args.U32(skipped);
                args.U32(skipped);
                args.U32(skipped);
                args.U32(flags);
                args.Opaque(data);
                writes_.push_back({data, flags});
                out.U32(kVxi11NoError);
                out.U32(static_cast<uint32_t>(data.size()));
                break;
            }
            case kVxi11DeviceRead: {
                procedures_.push_back("device_read");
                // continue sends no reply at all, and the unique_lock is released at the end of
                // the loop body, so the client waits until its own timeout.
                if (onRead == OnRead::NeverAnswer) continue;
                if (onRead == OnRead::CloseConnection) {
                    ::shutdown(fd, SHUT_RDWR);
                    return;
                }
                // Only the link id and the requested size are read. take is the smallest of the
                // request, readPiece and what is queued. The reason is END once the queue is
                // empty, request-count when the full request was served, and otherwise 0. For
                // example, readPiece 5 and a 19-byte reply give pieces of 5, 5, 5 and 4, with END
                // only on the last.
                uint32_t request = 0;
                args.U32(skipped);
                args.U32(request);
                uint32_t take =
                    std::min<uint32_t>({request, readPiece, static_cast<uint32_t>(pending_.size())});
                std::string data = pending_.substr(0, take);
                pending_.erase(0, take);
                uint32_t reason =
                    pending_.empty() ? kVxi11ReasonEnd : (take == request ? kVxi11ReasonRequestCount : 0);
                // When nothing is queued at all, the fake answers like a device whose I/O timed
                // out, which the session reports as VI_ERROR_TMO.
                if (data.empty() && pending_.empty()) {
                    out.U32(kVxi11IoTimeout);  // nothing to send: the device's I/O time-out
                    out.U32(0);
                    out.Opaque("");
                    break;
                }
                out.U32(kVxi11NoError);
                out.U32(reason);
                out.Opaque(data);
                break;
            }
            // Drops any reply still queued, so stale data is not served after a clear.
            case kVxi11DeviceClear:
                procedures_.push_back("device_clear");
                pending_.clear();
                out.U32(kVxi11NoError);
                break;
            case kVxi11DestroyLink:
                procedures_.push_back("destroy_link");
                out.U32(kVxi11NoError);
                break;
            // Unknown procedures get an error answer but are not recorded in procedures_.
            default:
                out.U32(kVxi11OperationNotSupported);
                break;
        }
        guard.unlock();
        SendReply(fd, call.xid, out);
    }
}

// Each attempt lets bind pick a free TCP port, then tries to bind UDP to the same number, which
// fails if a UDP socket already holds it. After 20 failed attempts udpFd_ stays -1, and the server
// thread exits at once.
UdpOnlyPortmapper::UdpOnlyPortmapper(uint16_t corePort) : corePort_(corePort) {
    // A free TCP port number, bound but never listening, and the UDP socket on the same number.
    for (int attempt = 0; attempt < 20 && udpFd_ < 0; ++attempt) {
        tcpFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(tcpFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(tcpFd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        udpFd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (::bind(udpFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(udpFd_);
            ::close(tcpFd_);
            udpFd_ = tcpFd_ = -1;
        }
    }
    server_ = std::thread([this] {
        while (!stop_ && udpFd_ >= 0) {
            pollfd p{udpFd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char datagram[1024];
            sockaddr_in peer{};
            socklen_t peerLength = sizeof peer;
            const ssize_t n = ::recvfrom(udpFd_, datagram, sizeof datagram, 0,
                                         reinterpret_cast<sockaddr*>(&peer), &peerLength);
            RpcCall call;
            // Empty, failed or unparsable datagrams are skipped, with no answer and no count.
            if (n <= 0 || !ParseRpcCall(std::string_view(datagram, static_cast<size_t>(n)), call)) continue;
            XdrReader args(call.arguments);
            uint32_t program = 0;
            args.U32(program);
            XdrWriter port;
            // As in ServePortmapper, only GETPORT for the core program gets a real port, and
            // everything else gets 0.
            port.U32(call.procedure == kPortmapperGetPort && program == kVxi11CoreProgram ? corePort_ : 0);
            const std::string reply = RpcAcceptedReply(call.xid, kRpcSuccess, port.Bytes());
            // Counted before the reply goes out: the client may look at the count as soon as it has it.
            ++answered_;
            ::sendto(udpFd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&peer), peerLength);
        }
    });
}

// stop_ is seen within one 20 ms poll, so the join returns quickly. The descriptors are closed
// only after the thread that uses them has ended.
UdpOnlyPortmapper::~UdpOnlyPortmapper() {
    stop_ = true;
    server_.join();
    if (udpFd_ >= 0) ::close(udpFd_);
    if (tcpFd_ >= 0) ::close(tcpFd_);
}

}  // namespace quorvel::visa::test
