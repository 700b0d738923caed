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

// A TCP listener on 127.0.0.1 only. Each accepted connection runs the handler on its own thread
// with the connected socket; the handler returns when the peer closes or Stop() shuts it down.
class LoopbackServer {
  public:
    using Handler = std::function<void(int socket)>;

    LoopbackServer() = default;
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // port 0 picks a free port. Returns false (with the reason) when the port cannot be bound.
    bool Start(std::uint16_t port, Handler handler, std::string* error = nullptr);
    void Stop();
    std::uint16_t Port() const { return port_; }
    bool Running() const { return listenSocket_ >= 0; }

  private:
    void AcceptLoop();

    Handler handler_;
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
