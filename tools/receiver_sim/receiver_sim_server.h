#pragma once

// The simulated receiver on real UDP, loopback only: a thread of its own reads the command port
// with a large receive buffer (a picture is 320 rows of 3374 bytes back to back), hands each
// datagram to the core and sends the replies to the reply port.

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "receiver_sim_core.h"

namespace quorvel::sim {

class ReceiverSimServer {
  public:
    // The core is used on the server's thread while it runs; `onCommand` (optional) is told each
    // logged command line there as well.
    ReceiverSimServer(ReceiverSimCore& core, quint16 port, quint16 replyPort);
    ~ReceiverSimServer();
    ReceiverSimServer(const ReceiverSimServer&) = delete;
    ReceiverSimServer& operator=(const ReceiverSimServer&) = delete;

    // Binds 127.0.0.1:port; false with `error` set when it cannot.
    bool Start(QString* error);
    void Stop();
    quint16 Port() const { return port_; }

    std::function<void(const QString& line)> onCommand;
    // Guards the core while the thread runs.
    std::mutex& CoreMutex() { return mutex_; }

  private:
    void Run();

    ReceiverSimCore& core_;
    quint16 port_;
    quint16 replyPort_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
};

}  // namespace quorvel::sim
