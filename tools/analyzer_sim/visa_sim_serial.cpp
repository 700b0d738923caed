/*
 * Builds simulated serial devices from text specs and connects them to sessions of the simulated
 * VISA library. ParseSerialPeerList splits a peer list into (board, spec) pairs, MakeSerialPeer
 * turns a spec into a GPS module or relay box, and LineFromAttributes derives line settings from
 * session attributes. SerialEndpoint passes writes straight to the peer and gathers the peer's
 * output into input_ under mutex_, which Read drains and Flush discards.
 */
#include "visa_sim_serial.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include "gps_module.h"
#include "relay_box.h"

namespace quorvel {

// Splits at the first colon, so "gps:a:b" looks up profile "a:b"; a missing colon or an unknown
// kind or profile gives nullptr.
std::shared_ptr<SerialPeer> MakeSerialPeer(const std::string& spec) {
    const std::size_t colon = spec.find(':');
    if (colon == std::string::npos) return nullptr;
    const std::string kind = spec.substr(0, colon);
    const std::string profile = spec.substr(colon + 1);
    if (kind == "gps") {
        if (const GpsProfile* p = FindGpsProfile(profile)) return std::make_shared<GpsModule>(*p);
    } else if (kind == "relay") {
        if (const RelayProfile* p = FindRelayProfile(profile)) return std::make_shared<RelayBox>(*p);
    }
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> ParseSerialPeerList(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string entry;
    // Keeps an entry only when its first "=" has text on both sides, so "=gps:x", "ASRL1=" and the
    // empty entries from ",," are dropped.
    auto take = [&] {
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos && equals > 0 && equals + 1 < entry.size()) {
            std::string board = entry.substr(0, equals);
            for (auto& c : board) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // "ASRL1::INSTR" and "ASRL1" both name the port.
            board = board.substr(0, board.find("::"));
            entries.emplace_back(board, entry.substr(equals + 1));
        }
        entry.clear();
    };
    // Whitespace is dropped anywhere, so " ASRL 1 = gps:navk1" gives ("asrl1", "gps:navk1"); the
    // final take keeps the last entry when no separator follows it.
    for (char c : text) {
        if (c == ',' || c == ';' || c == '\n') {
            take();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            entry += c;
        }
    }
    take();
    return entries;
}

SerialLine LineFromAttributes(const std::map<ViAttr, ViAttrState>& attributes) {
    SerialLine line;
    // Absent attributes fall back to 9600 baud, 8 data bits, no parity, one stop bit and no flow
    // control.
    auto value = [&](ViAttr attribute, ViAttrState fallback) {
        const auto found = attributes.find(attribute);
        return found == attributes.end() ? fallback : found->second;
    };
    line.baud = static_cast<std::uint32_t>(value(VI_ATTR_ASRL_BAUD, 9600));
    line.dataBits = static_cast<int>(value(VI_ATTR_ASRL_DATA_BITS, 8));
    line.parity = static_cast<int>(value(VI_ATTR_ASRL_PARITY, VI_ASRL_PAR_NONE));
    line.stopBits = static_cast<int>(value(VI_ATTR_ASRL_STOP_BITS, VI_ASRL_STOP_ONE));
    line.flow = static_cast<int>(value(VI_ATTR_ASRL_FLOW_CNTRL, VI_ASRL_FLOW_NONE));
    return line;
}

ViStatus SerialEndpoint::Write(const char* data, std::size_t count) {
    // A write-failure fault returns before the peer logs or receives anything.
    if (peer_->Faults().writeFailure) return VI_ERROR_IO;
    const std::string bytes(data, count);
    peer_->NoteSessionEvent("write " + bytes);
    peer_->Receive(bytes, SimClock::now());
    return VI_SUCCESS;
}

ViStatus SerialEndpoint::Read(char* buffer, std::size_t count, int timeoutMs, std::size_t* got) {
    *got = 0;
    if (peer_->Faults().readFailure) return VI_ERROR_IO;
    if (peer_->Faults().silent) return VI_ERROR_TMO;  // nothing will come: the time-out at once
    // A negative time-out counts as zero, so the loop checks the buffered output once and then
    // times out.
    const auto deadline = SimClock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            input_ += peer_->TakeOutput(SimClock::now());
            const std::size_t lineFeed = input_.find('\n');
            // With count 10 and input "ab\ncd", take is 3: "ab\n" is returned with VI_SUCCESS and
            // "cd" stays buffered. With count 0 neither condition can hold, so the call waits for
            // the time-out.
            const std::size_t take =
                std::min(count, lineFeed == std::string::npos ? input_.size() : lineFeed + 1);
            // A line feed at or past count does not end the read; the full buffer then gives
            // VI_SUCCESS_MAX_CNT.
            const bool ended = lineFeed != std::string::npos && lineFeed < count;
            if (ended || (count > 0 && take == count)) {
                std::memcpy(buffer, input_.data(), take);
                input_.erase(0, take);
                *got = take;
                return ended ? VI_SUCCESS : VI_SUCCESS_MAX_CNT;
            }
            // On time-out the partial data is still copied out and removed from input_.
            if (SimClock::now() >= deadline) {
                std::memcpy(buffer, input_.data(), take);
                input_.erase(0, take);
                *got = take;
                return VI_ERROR_TMO;
            }
        }
        // The device's periodic output is due in whole seconds; a short nap is precise enough.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void SerialEndpoint::Flush() {
    std::lock_guard lock(mutex_);
    // The device's pending output is taken and thrown away too, so a later Read sees only output
    // produced after the flush.
    peer_->TakeOutput(SimClock::now());
    input_.clear();
    peer_->NoteSessionEvent("flush");
}

}  // namespace quorvel
