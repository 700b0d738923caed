#pragma once

// A FIFO with a writer thread that waits for a reader, for tests of readers that must refuse it
// without opening it. Opening a FIFO for reading blocks until a writer comes: the waiting writer
// lets a reader that does open it read an empty file and end, so the test fails rather than hangs.
// For writers that must refuse it, the thread is a reader instead (WaitingFifo::kForWriters): a
// writer that does open it writes into the reader, which reads until the writer closes.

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
    enum Waits { kForReaders, kForWriters };

    explicit WaitingFifo(const QString& path, Waits waits = kForReaders)
        : name_(QFile::encodeName(path)), waits_(waits) {
        made_ = ::mkfifo(name_.constData(), 0600) == 0;
        if (!made_) return;
        writer_ = std::thread([this] {
            if (waits_ == kForReaders) {
                const int fd = ::open(name_.constData(), O_WRONLY);  // waits for a reader
                opened_ = true;
                if (fd >= 0) ::close(fd);
                return;
            }
            // Every writer that comes is read to its end, so that none waits for good.
            for (;;) {
                const int fd = ::open(name_.constData(), O_RDONLY);  // waits for a writer
                const bool closing = closing_;
                if (closing)
                    readerOpen_ = true;
                else
                    opened_ = true;
                if (fd < 0) return;
                char buffer[4096];
                while (::read(fd, buffer, sizeof buffer) > 0) {
                }
                ::close(fd);
                if (closing) return;
            }
        });
    }
    ~WaitingFifo() {
        if (!made_) return;
        // The other end, so that the thread ends; not counted as an open. A reader's open does not
        // wait; a writer's would fail without a reader, so it is opened for both (which does not
        // wait either) and closed once the reader has opened it again, which then reads the end.
        closing_ = true;
        if (waits_ == kForReaders) {
            const int other = ::open(name_.constData(), O_RDONLY | O_NONBLOCK);
            writer_.join();
            if (other >= 0) ::close(other);
            return;
        }
        const int other = ::open(name_.constData(), O_RDWR | O_NONBLOCK);
        while (other >= 0 && !readerOpen_) std::this_thread::yield();
        if (other >= 0) ::close(other);
        writer_.join();
    }
    WaitingFifo(const WaitingFifo&) = delete;
    WaitingFifo& operator=(const WaitingFifo&) = delete;

    bool Made() const { return made_; }
    // Whether a reader opened the FIFO (the writer got past its open); kForWriters: a writer.
    bool Opened() const { return opened_; }

  private:
    QByteArray name_;
    Waits waits_;
    bool made_ = false;
    std::atomic<bool> opened_{false};
    std::atomic<bool> closing_{false};
    std::atomic<bool> readerOpen_{false};
    std::thread writer_;
};

}  // namespace quorvel::test
