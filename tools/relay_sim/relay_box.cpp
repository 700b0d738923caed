/*
 * Simulates a relay box that receives bytes and never answers. DeviceReceive gathers incoming
 * bytes into a pending string. A gap of kGap without bytes, noticed by the next DeviceReceive or
 * by a DeviceOutput poll, ends the string in EndStringLocked, which stores it and reports its time
 * and hex bytes. LineChanged reports each change of line settings against the profile's expected
 * ones. All of them work under the shared mutex_, which AddReport needs held.
 */
#include "relay_box.h"

#include <cstdio>

namespace quorvel {

// Stop bits are in tenths (10 for one, 20 for two) and flow 2 means RTS/CTS, the codes CurrentLine
// and DescribeSerialLine use.
const std::vector<RelayProfile>& RelayProfiles() {
    // Each box expects one set of line settings; the first is the connection window's default. A
    // pseudo-terminal carries baud rate, stop bits and flow control (8 data bits, no parity), so
    // the boxes differ in those.
    static const std::vector<RelayProfile> profiles = {
        {"relay-9600", "9600 baud, 8 data bits, no parity, 1 stop bit, no flow control", {9600, 8, 0, 10, 0}},
        {"relay-19200",
         "19200 baud, 8 data bits, no parity, 1 stop bit, no flow control",
         {19200, 8, 0, 10, 0}},
        {"relay-4800-8n2",
         "4800 baud, 8 data bits, no parity, 2 stop bits, no flow control",
         {4800, 8, 0, 20, 0}},
        {"relay-57800-rtscts",
         "57800 baud, 8 data bits, no parity, 1 stop bit, RTS/CTS",
         {57800, 8, 0, 10, 2}},
    };
    return profiles;
}

// Exact name match; nullptr when none matches.
const RelayProfile* FindRelayProfile(const std::string& name) {
    for (const auto& profile : RelayProfiles())
        if (profile.name == name) return &profile;
    return nullptr;
}

std::string HexBytes(std::string_view bytes) {
    std::string text;
    // Two hex digits plus the terminating NUL.
    char hex[4];
    for (unsigned char c : bytes) {
        std::snprintf(hex, sizeof hex, "%02X", c);
        if (!text.empty()) text += ' ';
        text += hex;
    }
    return text;
}

RelayBox::RelayBox(RelayProfile profile, SimClock::time_point start)
    : profile_(std::move(profile)), start_(start) {}

void RelayBox::DeviceReceive(std::string_view bytes, SimClock::time_point at) {
    // Empty input neither starts a string nor moves the gap timer.
    if (bytes.empty()) return;
    std::lock_guard lock(mutex_);
    // Bytes at 0 ms and 15 ms join one string. Bytes at 40 ms, 25 ms after the last, end that
    // string and start a new one timed from 40 ms.
    if (!pending_.empty() && at - lastByte_ >= kGap) EndStringLocked();
    if (pending_.empty()) pendingStart_ = at;
    pending_.append(bytes);
    lastByte_ = at;
}

std::string RelayBox::DeviceOutput(SimClock::time_point now) {
    std::lock_guard lock(mutex_);
    // This poll ends a string once the gap has passed, even when no further bytes come.
    if (!pending_.empty() && now - lastByte_ >= kGap) EndStringLocked();
    return {};
}

void RelayBox::EndStringLocked() {
    RelayByteString done;
    // Swapping leaves pending_ empty, which DeviceReceive takes as the start of a new string.
    done.bytes.swap(pending_);
    // Seconds from the box's start to the string's first byte, reported as e.g. "t=1.250 FF 01
    // 01".
    done.atSeconds = std::chrono::duration<double>(pendingStart_ - start_).count();
    char time[32];
    std::snprintf(time, sizeof time, "t=%.3f ", done.atSeconds);
    std::string line = time + HexBytes(done.bytes);
    // No note is added before any settings are known.
    if (line_ && !SerialLineMatches(*line_, profile_.expected))
        line += " (garbled: the line settings differ)";
    AddReport(line);
    strings_.push_back(std::move(done));
}

void RelayBox::LineChanged(const SerialLine& line) {
    std::lock_guard lock(mutex_);
    // Bytes still pending went out with the old settings.
    if (!pending_.empty()) EndStringLocked();
    line_ = line;
    // Reported on every change the port notices, whether it matches or not.
    std::string text = "line " + DescribeSerialLine(line);
    if (!SerialLineMatches(line, profile_.expected))
        text += " (the box expects " + DescribeSerialLine(profile_.expected) + ")";
    AddReport(text);
}

std::vector<RelayByteString> RelayBox::Strings() const {
    std::lock_guard lock(mutex_);
    return strings_;
}

std::optional<SerialLine> RelayBox::Line() const {
    std::lock_guard lock(mutex_);
    return line_;
}

}  // namespace quorvel
