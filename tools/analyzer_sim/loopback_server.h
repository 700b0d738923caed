#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {

// A TCP listener on a loopback address only (127.0.0.1 unless SetAddress names another 127.x.y.z). Each
// accepted connection runs the handler on its own thread with the connected socket; the handler returns when
// the peer closes or Stop() shuts it down.
class LoopbackServer {
  public:
    using Handler = std::function<void(int socket)>;

    LoopbackServer() = default;
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The loopback address to listen on, host byte order; set before Start.
    void SetAddress(std::uint32_t address) { address_ = address; }
    std::uint32_t Address() const { return address_; }
    // port 0 picks a free port. Returns false (with the reason) when the port cannot be bound.
    bool Start(std::uint16_t port, Handler handler, std::string* error = nullptr);
    void Stop();
    std::uint16_t Port() const { return port_; }
    bool Running() const { return listenSocket_ >= 0; }

  private:
    void AcceptLoop();

    Handler handler_;
    std::uint32_t address_ = 0x7F000001u;  // 127.0.0.1
    int listenSocket_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::set<int> connections_;
    std::vector<std::thread> workers_;
};

// Sends all bytes; false when the peer is gone.
bool SendAll(int socket, const char* data, std::size_t size);

}  // namespace quorvel
