#include "test_peers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace quorvel::visa::test {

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

std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (ReadExactly(fd, &c, 1)) {
        line += c;
        if (c == '\n') break;
    }
    return line;
}

void SendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

namespace {

struct Xdr {
    std::vector<uint8_t> b;
    size_t pos = 0;
    void Put(uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
    }
    void PutOpaque(const std::string& s) {
        Put(static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        while (b.size() % 4) b.push_back(0);
    }
    uint32_t Get() {
        uint32_t v = 0;
        for (int i = 0; i < 4 && pos < b.size(); ++i) v = (v << 8) | b[pos++];
        return v;
    }
    std::string GetOpaque() {
        uint32_t n = Get();
        std::string s(b.begin() + static_cast<long>(pos), b.begin() + static_cast<long>(pos + n));
        pos += (n + 3) & ~3u;
        return s;
    }
};

// Reads one RPC call record; false when the connection ended.
bool ReadCall(int fd, Xdr* call, uint32_t* xid, uint32_t* proc) {
    call->b.clear();
    call->pos = 0;
    for (;;) {
        uint8_t mark[4];
        if (!ReadExactly(fd, mark, 4)) return false;
        uint32_t m =
            (uint32_t{mark[0]} << 24) | (uint32_t{mark[1]} << 16) | (uint32_t{mark[2]} << 8) | mark[3];
        std::vector<uint8_t> frag(m & 0x7FFFFFFF);
        if (!ReadExactly(fd, frag.data(), frag.size())) return false;
        call->b.insert(call->b.end(), frag.begin(), frag.end());
        if (m & 0x80000000u) break;
    }
    *xid = call->Get();
    call->Get();  // CALL
    call->Get();  // rpc version
    call->Get();  // program
    call->Get();  // version
    *proc = call->Get();
    call->Get();
    call->GetOpaque();  // credentials
    call->Get();
    call->GetOpaque();  // verifier
    return true;
}

void SendReply(int fd, uint32_t xid, const Xdr& results) {
    Xdr r;
    r.Put(0);
    r.Put(xid);
    r.Put(1);  // REPLY
    r.Put(0);  // accepted
    r.Put(0);  // verifier AUTH_NONE
    r.Put(0);
    r.Put(0);  // SUCCESS
    r.b.insert(r.b.end(), results.b.begin(), results.b.end());
    uint32_t mark = 0x80000000u | static_cast<uint32_t>(r.b.size() - 4);
    for (int i = 0; i < 4; ++i) r.b[static_cast<size_t>(i)] = static_cast<uint8_t>(mark >> (24 - 8 * i));
    SendAll(fd, std::string(r.b.begin(), r.b.end()));
}

}  // namespace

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

void FakeVxi11Instrument::ServePortmapper(int fd) {
    Xdr call;
    uint32_t xid = 0, proc = 0;
    while (ReadCall(fd, &call, &xid, &proc)) {
        uint32_t program = call.Get();
        Xdr out;
        out.Put(proc == 3 && program == 0x0607AF ? core_.Port() : 0);
        SendReply(fd, xid, out);
    }
}

void FakeVxi11Instrument::ServeCore(int fd) {
    Xdr call;
    uint32_t xid = 0, proc = 0;
    while (ReadCall(fd, &call, &xid, &proc)) {
        Xdr out;
        std::unique_lock<std::mutex> guard(lock_);
        switch (proc) {
            case 10: {  // create_link
                procedures_.push_back("create_link");
                call.Get();
                call.Get();
                call.Get();
                linkDevice_ = call.GetOpaque();
                out.Put(0);
                out.Put(7);
                out.Put(0);
                out.Put(maxRecvSize);
                break;
            }
            case 11: {  // device_write
                procedures_.push_back("device_write");
                call.Get();
                call.Get();
                call.Get();
                uint32_t flags = call.Get();
                std::string data = call.GetOpaque();
                writes_.push_back({data, flags});
                out.Put(0);
                out.Put(static_cast<uint32_t>(data.size()));
                break;
            }
            case 12: {  // device_read
                procedures_.push_back("device_read");
                if (onRead == OnRead::NeverAnswer) continue;
                if (onRead == OnRead::CloseConnection) {
                    ::shutdown(fd, SHUT_RDWR);
                    return;
                }
                call.Get();
                uint32_t request = call.Get();
                uint32_t take =
                    std::min<uint32_t>({request, readPiece, static_cast<uint32_t>(pending_.size())});
                std::string data = pending_.substr(0, take);
                pending_.erase(0, take);
                uint32_t reason = pending_.empty() ? 4 : (take == request ? 1 : 0);
                if (data.empty() && pending_.empty()) {
                    out.Put(15);  // nothing to send: the device's I/O time-out
                    out.Put(0);
                    out.PutOpaque("");
                    break;
                }
                out.Put(0);
                out.Put(reason);
                out.PutOpaque(data);
                break;
            }
            case 15:
                procedures_.push_back("device_clear");
                pending_.clear();
                out.Put(0);
                break;
            case 23:
                procedures_.push_back("destroy_link");
                out.Put(0);
                break;
            default:
                out.Put(8);
                break;
        }
        guard.unlock();
        SendReply(fd, xid, out);
    }
}

}  // namespace quorvel::visa::test
