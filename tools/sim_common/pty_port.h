#pragma once

// A simulated serial device on a pseudo-terminal: the program opens the slave side (/dev/pts/N) as
// it would a USB serial adapter, the simulator works on the master side.

#include <atomic>
#include <string>
#include <thread>

#include "serial_peer.h"

namespace quorvel {

class PtyPort {
  public:
    PtyPort() = default;
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    // Creates the pair, in raw mode. The simulator keeps a descriptor of the slave open (and never
    // reads it), so the port stays usable while the program closes and opens it again.
    bool Open(std::string* error = nullptr);
    void Close();
    const std::string& SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }

    // The slave's line settings as the program set them (on Linux the master reports the
    // slave's terminal settings).
    SerialLine CurrentLine() const;

    // One turn: waits up to timeoutMs for bytes from the program and hands them to the peer, sends
    // the peer's output and tells it new line settings. Returns false when the port is gone.
    bool Pump(SerialPeer& peer, int timeoutMs);

  private:
    int master_ = -1;
    int slaveKeeper_ = -1;
    std::string slavePath_;
    SerialLine lastLine_;
    bool lineKnown_ = false;
    std::string unsent_;  // output the port could not take yet
};

// Pumps a port on a thread of its own (tests run a simulator in-process this way).
class PtyRunner {
  public:
    PtyRunner(PtyPort& port, SerialPeer& peer) : port_(port), peer_(peer) {}
    ~PtyRunner() { Stop(); }
    PtyRunner(const PtyRunner&) = delete;
    PtyRunner& operator=(const PtyRunner&) = delete;
    void Start();
    void Stop();

  private:
    PtyPort& port_;
    SerialPeer& peer_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A sysfs and /dev tree naming a pseudo-terminal as the USB serial adapter ttyUSB<k>, so that
// Quorvel, started with QV_VISA_SYSFS_ROOT=<dir>/sys and QV_VISA_DEV_ROOT=<dir>/dev, lists it as a
// COM port of its VISA library. Several simulators may share one folder: each takes the first
// free number. The entries are removed again by Remove() or the destructor.
class PortTree {
  public:
    PortTree() = default;
    ~PortTree() { Remove(); }
    PortTree(const PortTree&) = delete;
    PortTree& operator=(const PortTree&) = delete;

    bool Create(const std::string& folder, const std::string& devicePath, std::string* error = nullptr);
    void Remove();
    std::string SysfsRoot() const { return folder_ + "/sys"; }
    std::string DevRoot() const { return folder_ + "/dev"; }
    const std::string& TtyName() const { return name_; }  // "ttyUSB0"

  private:
    std::string folder_;
    std::string name_;
};

}  // namespace quorvel
