#pragma once

// A simulated device on a serial line (the GPS module, the relay box). The same object runs behind
// a pseudo-terminal (the gps-sim and relay-sim programs, pty_port.h) and behind an ASRL<n>
// resource of the simulated VISA library, which hands it what the program writes and reads what it
// sends. Thread-safe: a runner thread feeds it while a test reads its report.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

using SimClock = std::chrono::steady_clock;

// The line settings as the controller set them, in VISA's values.
struct SerialLine {
    std::uint32_t baud = 9600;
    int dataBits = 8;
    int parity = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int stopBits = 10;  // 10, 15, 20 for 1, 1.5, 2
    int flow = 0;       // 0 none, 1 XON/XOFF, 2 RTS/CTS (bits)
    // A pseudo-terminal carries no data bits or parity (the kernel keeps it at 8 bits, none), so
    // a device behind one cannot tell them.
    bool framingKnown = true;
    bool operator==(const SerialLine&) const = default;
};

// "baud=9600 data=8 parity=none stop=1 flow=none"; without the framing "baud=9600 stop=1 flow=none".
std::string DescribeSerialLine(const SerialLine& line);
// Whether the controller's settings are those the device expects (framing only where known).
bool SerialLineMatches(const SerialLine& actual, const SerialLine& expected);

// What goes wrong on the port (tests, and gps-sim's --fault). The device's own behaviour is
// kept apart from these: SerialPeer's Receive and TakeOutput apply them around it.
struct SerialFaults {
    bool writeFailure = false;  // writes fail with an I/O error and reach nobody
    bool readFailure = false;   // reads fail at once with an I/O error
    // The device hears and says nothing: writes succeed and go nowhere, reads time out (the
    // simulated VISA library reports the time-out at once, so tests do not wait for it).
    bool silent = false;
    // Everything the device sends is replaced by noise of the same length; the line ends (CR, LF)
    // stay where they were, so a read still ends where the reply did.
    bool garbled = false;
    // The port is gone (an adapter pulled out mid-use): every write and read fails with an I/O
    // error, as writeFailure and readFailure together.
    bool gone = false;
};

// The fault switch named "silent", "garbled", "gone", "write_failure" or "read_failure" turned on;
// false for another name.
bool SetSerialFault(SerialFaults& faults, const std::string& name);

class SerialPeer {
  public:
    virtual ~SerialPeer() = default;

    // Bytes the controller wrote, as they arrived (nothing reaches a silent device).
    void Receive(std::string_view bytes, SimClock::time_point at);
    // What the device sends by `now` (replies, periodic output), taken from it; garbled or
    // nothing as the faults say.
    std::string TakeOutput(SimClock::time_point now);
    // The controller changed the line settings.
    virtual void LineChanged(const SerialLine& line) { (void)line; }

    // One line per thing received (a sentence, a byte string, new line settings), in order: the
    // programs print them, tests read them.
    std::vector<std::string> Report() const;
    std::vector<std::string> TakeReport();

    // Events on the controller's side of the port as the simulated VISA library saw them:
    // "write <bytes>" and "flush" (tests check the order of writes and discards).
    void NoteSessionEvent(std::string event);
    std::vector<std::string> SessionEvents() const;

    SerialFaults Faults() const;
    void SetFaults(const SerialFaults& faults);

  protected:
    // The device itself: what it does with bytes received, and what it sends.
    virtual void DeviceReceive(std::string_view bytes, SimClock::time_point at) = 0;
    virtual std::string DeviceOutput(SimClock::time_point now) = 0;

    void AddReport(std::string line);
    mutable std::mutex mutex_;

  private:
    std::vector<std::string> report_;
    std::vector<std::string> sessionEvents_;
    SerialFaults faults_;
    std::uint32_t noise_ = 0x2545F491u;  // the garbling's pseudo-random state: runs repeat
};

}  // namespace quorvel
