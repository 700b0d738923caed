/*
 * Provides the base for serial device simulators and the helpers for line settings. Receive and
 * TakeOutput are what a port calls: they apply the current faults and delegate to the device's
 * DeviceReceive and DeviceOutput. Report lines, session events and faults share one mutex_, and
 * TakeReport hands each report line out once.
 */
#include "serial_peer.h"

namespace quorvel {

std::string DescribeSerialLine(const SerialLine& line) {
    static const char* const parities[] = {"none", "odd", "even", "mark", "space"};
    // Parity codes out of range print as "?"; for example baud 9600, 1 stop bit, no flow and
    // unknown framing give "baud=9600 stop=1 flow=none".
    const char* parity = line.parity >= 0 && line.parity <= 4 ? parities[line.parity] : "?";
    const char* stop = line.stopBits == 15 ? "1.5" : line.stopBits == 20 ? "2" : "1";
    std::string flow = "none";
    if (line.flow == 1) flow = "XON/XOFF";
    if (line.flow == 2) flow = "RTS/CTS";
    if (line.flow == 3) flow = "XON/XOFF+RTS/CTS";
    std::string text = "baud=" + std::to_string(line.baud);
    if (line.framingKnown) text += " data=" + std::to_string(line.dataBits) + " parity=" + parity;
    return text + " stop=" + stop + " flow=" + flow;
}

bool SerialLineMatches(const SerialLine& actual, const SerialLine& expected) {
    if (actual.baud != expected.baud || actual.stopBits != expected.stopBits || actual.flow != expected.flow)
        return false;
    // Data bits and parity count only when both sides know them, and CurrentLine reports them as
    // unknown.
    if (!actual.framingKnown || !expected.framingKnown) return true;
    return actual.dataBits == expected.dataBits && actual.parity == expected.parity;
}

std::vector<std::string> SerialPeer::Report() const {
    std::lock_guard lock(mutex_);
    return report_;
}

std::vector<std::string> SerialPeer::TakeReport() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> taken;
    taken.swap(report_);
    return taken;
}

void SerialPeer::AddReport(std::string line) {
    // Takes no lock, so callers must already hold mutex_, as RelayBox's methods do.
    report_.push_back(std::move(line));
}

void SerialPeer::NoteSessionEvent(std::string event) {
    std::lock_guard lock(mutex_);
    sessionEvents_.push_back(std::move(event));
}

std::vector<std::string> SerialPeer::SessionEvents() const {
    std::lock_guard lock(mutex_);
    return sessionEvents_;
}

SerialFaults SerialPeer::Faults() const {
    std::lock_guard lock(mutex_);
    SerialFaults faults = faults_;
    // A port that is gone fails both ways, whoever looks.
    if (faults.gone) faults.writeFailure = faults.readFailure = true;
    return faults;
}

bool SetSerialFault(SerialFaults& faults, const std::string& name) {
    // Sets one flag for each known name; any other name returns false and leaves the faults as
    // they were.
    if (name == "silent")
        faults.silent = true;
    else if (name == "garbled")
        faults.garbled = true;
    else if (name == "gone")
        faults.gone = true;
    else if (name == "write_failure")
        faults.writeFailure = true;
    else if (name == "read_failure")
        faults.readFailure = true;
    else
        return false;
    return true;
}

void SerialPeer::Receive(std::string_view bytes, SimClock::time_point at) {
    if (Faults().silent) return;
    DeviceReceive(bytes, at);
}

std::string SerialPeer::TakeOutput(SimClock::time_point now) {
    const SerialFaults faults = Faults();
    // Faults are copied before this call because a device may lock mutex_ in DeviceOutput, as
    // RelayBox does, and the mutex is not recursive. The device still runs when silent, so its
    // time-driven work goes on; only its output is dropped.
    std::string output = DeviceOutput(now);
    if (faults.silent) return {};
    if (faults.garbled) {
        std::lock_guard lock(mutex_);
        // Printable noise without "$" or "*", so it never passes for a sentence or a checksum.
        static constexpr char kNoise[] =
            "#%&()+-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~";
        for (char& c : output) {
            // Line ends stay, so the reader still sees the same line structure.
            if (c == '\r' || c == '\n') continue;
            noise_ = noise_ * 1664525u + 1013904223u;
            c = kNoise[(noise_ >> 16) % (sizeof(kNoise) - 1)];
        }
    }
    return output;
}

void SerialPeer::SetFaults(const SerialFaults& faults) {
    std::lock_guard lock(mutex_);
    // Replaces every flag at once.
    faults_ = faults;
}

}  // namespace quorvel
