#pragma once

// A simulated relay box on a serial line: it answers nothing and reports each byte string it
// receives (bytes arriving less than 20 ms apart belong to one string) as upper-case hex bytes
// with the string's arrival time, and every change of the line settings, noting where they differ
// from the settings the box expects.

#include <optional>
#include <string>
#include <vector>

#include "serial_peer.h"

namespace quorvel {

struct RelayProfile {
    std::string name;
    std::string description;
    SerialLine expected;
};

const std::vector<RelayProfile>& RelayProfiles();
const RelayProfile* FindRelayProfile(const std::string& name);

// "FF 01 01"
std::string HexBytes(std::string_view bytes);

struct RelayByteString {
    std::string bytes;
    double atSeconds = 0;  // arrival of the first byte, from the box's start
};

class RelayBox : public SerialPeer {
  public:
    static constexpr std::chrono::milliseconds kGap{20};

    explicit RelayBox(RelayProfile profile, SimClock::time_point start = SimClock::now());

    const RelayProfile& Profile() const { return profile_; }

    void LineChanged(const SerialLine& line) override;

    // The strings ended so far.
    std::vector<RelayByteString> Strings() const;
    // The settings last seen (nothing before the first change).
    std::optional<SerialLine> Line() const;

  protected:
    void DeviceReceive(std::string_view bytes, SimClock::time_point at) override;
    // Ends a string once 20 ms passed without a byte; the box sends nothing back.
    std::string DeviceOutput(SimClock::time_point now) override;

  private:
    void EndStringLocked();

    const RelayProfile profile_;
    const SimClock::time_point start_;
    std::string pending_;
    SimClock::time_point pendingStart_;
    SimClock::time_point lastByte_;
    std::vector<RelayByteString> strings_;
    std::optional<SerialLine> line_;
};

}  // namespace quorvel
