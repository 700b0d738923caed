// Small peers for the VISA library tests: a loopback TCP listener that runs a script on the one
// connection it accepts, and a minimal VXI-11 instrument (portmapper plus core channel).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::visa::test {

// Listens on 127.0.0.1 on a free port; each accepted connection is handed to the script on a
// thread of its own. The destructor closes everything and joins.
class LoopbackServer {
  public:
    using Script = std::function<void(int fd)>;
    explicit LoopbackServer(Script script);
    ~LoopbackServer();
    uint16_t Port() const { return port_; }

  private:
    int listenFd_ = -1;
    uint16_t port_ = 0;
    Script script_;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex lock_;
    std::vector<std::thread> workers_;
    std::vector<int> clientFds_;
};

// Reads exactly n bytes (false when the peer closed first).
bool ReadExactly(int fd, void* buffer, size_t n);
// Reads until a line feed; returns the line with it.
std::string ReadLine(int fd);
void SendAll(int fd, const std::string& bytes);

// A VXI-11 instrument on loopback. Replies queued with QueueReply are served to device_read in
// pieces of at most readPiece bytes; every device_write is recorded.
class FakeVxi11Instrument {
  public:
    enum class OnRead { Serve, NeverAnswer, CloseConnection };
    struct WriteCall {
        std::string data;
        uint32_t flags;
    };

    FakeVxi11Instrument();
    uint16_t PortmapperPort() const { return portmapper_.Port(); }
    uint16_t CorePort() const { return core_.Port(); }

    void QueueReply(const std::string& reply);
    std::vector<WriteCall> Writes();
    std::vector<std::string> Procedures();  // names of the calls received, in order
    std::string LinkDevice();

    std::atomic<uint32_t> maxRecvSize{1024};
    std::atomic<uint32_t> readPiece{1 << 20};
    std::atomic<OnRead> onRead{OnRead::Serve};

  private:
    void ServeCore(int fd);
    void ServePortmapper(int fd);

    std::mutex lock_;
    std::string pending_;
    std::vector<WriteCall> writes_;
    std::vector<std::string> procedures_;
    std::string linkDevice_;
    LoopbackServer core_;
    LoopbackServer portmapper_;
};

// A portmapper that answers only over UDP, as some instruments' do: a TCP socket holds the same
// port number without listening, so TCP connections to it are refused. GETPORT for the VXI-11
// core channel names `corePort`.
class UdpOnlyPortmapper {
  public:
    explicit UdpOnlyPortmapper(uint16_t corePort);
    ~UdpOnlyPortmapper();
    uint16_t Port() const { return port_; }
    int Answered() const { return answered_; }  // GETPORT calls answered

  private:
    uint16_t corePort_;
    uint16_t port_ = 0;
    int tcpFd_ = -1;
    int udpFd_ = -1;
    std::atomic<int> answered_{0};
    std::atomic<bool> stop_{false};
    std::thread server_;
};

}  // namespace quorvel::visa::test
