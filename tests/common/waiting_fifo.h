#pragma once

// A FIFO with a writer thread that waits for a reader, for tests of readers that must refuse it
// without opening it. Opening a FIFO for reading blocks until a writer comes: the waiting writer
// lets a reader that does open it read an empty file and end, so the test fails rather than hangs.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace quorvel::test {

class WaitingFifo {
  public:
    explicit WaitingFifo(const QString& path) : name_(QFile::encodeName(path)) {
        made_ = ::mkfifo(name_.constData(), 0600) == 0;
        if (!made_) return;
        writer_ = std::thread([this] {
            const int fd = ::open(name_.constData(), O_WRONLY);  // waits for a reader
            opened_ = true;
            if (fd >= 0) ::close(fd);
        });
    }
    ~WaitingFifo() {
        if (!made_) return;
        // The writer's reader, so that it ends.
        const int reader = ::open(name_.constData(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (reader >= 0) ::close(reader);
    }
    WaitingFifo(const WaitingFifo&) = delete;
    WaitingFifo& operator=(const WaitingFifo&) = delete;

    bool Made() const { return made_; }
    // Whether a reader opened the FIFO (the writer got past its open).
    bool Opened() const { return opened_; }

  private:
    QByteArray name_;
    bool made_ = false;
    std::atomic<bool> opened_{false};
    std::thread writer_;
};

}  // namespace quorvel::test
