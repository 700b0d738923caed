#pragma once

// A simulated GPS module speaking NMEA 0183 with the proprietary sentences of the Halvek Navk1
// ("OPUS3PVT" in its information reply). Frames from the controller are "$" + body + "*hh" with
// the XOR checksum and nothing after; the module's own sentences end in CR LF.
//
// It sends GGA, GLL, GSA, GSV, RMC and ZDA once a second until "PERDOUT,<type>,0" switches each
// off ("PERDOUT,<type>,1" on again), answers "PERDINFO" with its information sentence and
// "GPGPQ,<type>" with one sentence of that type. Every RMC it sends is the next fix along its
// track, one second after the one before.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "serial_peer.h"

namespace quorvel {

struct GpsProfile {
    enum class Motion { Moving, Parked, NoFix, Drive };
    std::string name;
    std::string description;
    std::string info;  // body of the PERDINFO answer
    Motion motion = Motion::Moving;
};

const std::vector<GpsProfile>& GpsProfiles();
const GpsProfile* FindGpsProfile(const std::string& name);

// "$" + body + "*" + checksum (two upper-case hex digits) + CR LF.
std::string NmeaSentence(const std::string& body);
// XOR of the bytes.
unsigned NmeaChecksum(const std::string& body);

// One fix of the track: the RMC fields as texts.
struct GpsFix {
    std::string time;  // hhmmss
    std::string status;
    std::string lat, ns, lon, ew;
    std::string speedKnots, course, date;
};

class GpsModule : public SerialPeer {
  public:
    explicit GpsModule(GpsProfile profile, SimClock::time_point start = SimClock::now());

    const GpsProfile& Profile() const { return profile_; }

    // The frames received with a good checksum, as sent ("$PERDINFO*0D").
    std::vector<std::string> Sentences() const;
    // Whether the periodic sentence of a type ("RMC") is on.
    bool PeriodicOn(const std::string& type) const;
    // The next query of RMC is answered with exactly these bytes (tests of broken replies);
    // queued replies are used in order before the track goes on.
    void QueueRmcReply(std::string bytes);

    // The n-th fix of this profile's track (0 is the first).
    GpsFix FixAt(int n) const;
    // The RMC sentence body of a fix ("GPRMC,...", without "$" and checksum).
    static std::string RmcBody(const GpsFix& fix);

  protected:
    void DeviceReceive(std::string_view bytes, SimClock::time_point at) override;
    std::string DeviceOutput(SimClock::time_point now) override;

  private:
    void HandleFrameLocked(const std::string& frame);
    void AnswerLocked(const std::string& body);
    std::string SentenceLocked(const std::string& type);

    const GpsProfile profile_;
    std::string input_;
    std::string output_;
    std::vector<std::string> sentences_;
    std::map<std::string, bool> periodic_;
    std::deque<std::string> queuedRmc_;
    SimClock::time_point nextPeriodic_;
    int nextFix_ = 0;
};

}  // namespace quorvel
