/*
 * Simulates a serial GPS module. DeviceReceive cuts controller bytes into "$...*hh" frames,
 * HandleFrameLocked checks the checksum, and AnswerLocked appends any reply to output_.
 * DeviceOutput adds one burst of the periodic sentences for each simulated second and hands over
 * all pending output. Positions come from FixAt; nextFix_ advances only when an RMC is built from
 * the track, so the other types repeat the position of the latest RMC. All state is guarded by
 * mutex_, and the methods ending in Locked expect it to be held already.
 */
#include "gps_module.h"

#include <cstdio>
#include <cstdlib>

#include <algorithm>

namespace quorvel {

namespace {

// The order sentences go out each second. Within a burst, GGA, GLL, GSA and GSV reuse the previous
// RMC's position, RMC then advances the track, and ZDA follows the new time.
constexpr const char* kPeriodicTypes[] = {"GGA", "GLL", "GSA", "GSV", "RMC", "ZDA"};
// The track starts at the fix of the program's own example and heads east-north-east at 22.4 knots.
constexpr int kStartSecondOfDay = 12 * 3600 + 35 * 60 + 19;
// Positions are kept in minutes of arc: 48*60 + 7.038 = 2887.038 minutes.
constexpr double kStartLatMinutes = 48 * 60 + 7.038;
constexpr double kStartLonMinutes = 11 * 60 + 31.0;
constexpr double kLatMinutesPerSecond = 0.000607;  // 11.52 m/s at 084.4 degrees
constexpr double kLonMinutesPerSecond = 0.009277;
// The drive route, repeated: 8 fixes moving north at 16.2 knots (30 km/h, 8.33 m a second),
// 2 fixes standing at the last place with speed 0, then 2 without a fix (status V).
constexpr int kDriveMoving = 8;
constexpr int kDriveStanding = 2;
constexpr int kDriveNoFix = 2;
// Minutes of latitude added per moving point of the drive route.
constexpr double kDriveLatMinutesPerSecond = 0.0045;

// ASCII letters only; other bytes pass through unchanged.
std::string Upper(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Coordinate(double minutes, int degreeDigits) {
    // Example: 2887.038 with 2 degree digits gives degrees 48 and "4807.0380"; 691 with 3 digits
    // gives "01131.0000".
    const int degrees = static_cast<int>(minutes / 60);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*d%07.4f", degreeDigits, degrees, minutes - degrees * 60.0);
    return buffer;
}

// Empty fields are kept ("A,,B" gives three fields), and an empty body gives one empty field, so
// fields[0] always exists.
std::vector<std::string> SplitFields(const std::string& body) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = body.find(',', start);
        fields.push_back(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

}  // namespace

const std::vector<GpsProfile>& GpsProfiles() {
    static const std::vector<GpsProfile> profiles = {
        {"navk1", "Halvek Navk1 (OPUS3PVT), fix, moving east at 22.4 knots", "PERDINFO,OPUS3PVT,NAVK1,FW2.04",
         GpsProfile::Motion::Moving},
        {"navk1-parked", "Halvek Navk1, fix, standing still (speed 0)", "PERDINFO,OPUS3PVT,NAVK1,FW2.04",
         GpsProfile::Motion::Parked},
        {"navk1-nofix", "Halvek Navk1 without a fix (status V, empty position)",
         "PERDINFO,OPUS3PVT,NAVK1,FW2.04", GpsProfile::Motion::NoFix},
        {"unknown-module", "another module: answers PERDINFO without OPUS3PVT", "PERDINFO,GNSS-M10,FW1.00",
         GpsProfile::Motion::Moving},
        {"drive",
         "Halvek Navk1 on a short route: 8 fixes moving north at 30 km/h, 2 standing, 2 without a fix, "
         "repeated",
         "PERDINFO,OPUS3PVT,NAVK1,FW2.04", GpsProfile::Motion::Drive},
    };
    return profiles;
}

const GpsProfile* FindGpsProfile(const std::string& name) {
    for (const auto& profile : GpsProfiles())
        if (profile.name == name) return &profile;
    return nullptr;
}

unsigned NmeaChecksum(const std::string& body) {
    unsigned sum = 0;
    // XOR of every byte between "$" and "*"; the result always fits in two hex digits.
    for (unsigned char c : body) sum ^= c;
    return sum;
}

std::string NmeaSentence(const std::string& body) {
    char checksum[8];
    // "*hh\r\n" is 5 characters plus the terminator, inside the 8-byte buffer.
    std::snprintf(checksum, sizeof checksum, "*%02X\r\n", NmeaChecksum(body));
    return "$" + body + checksum;
}

GpsModule::GpsModule(GpsProfile profile, SimClock::time_point start)
    : profile_(std::move(profile)), nextPeriodic_(start + std::chrono::seconds(1)) {
    for (const char* type : kPeriodicTypes) periodic_[type] = true;
}

GpsFix GpsModule::FixAt(int n) const {
    GpsFix fix;
    // Wraps at midnight: n = 41081 gives 86400 % 86400 = 0, so the time is "000000".
    const int second = (kStartSecondOfDay + n) % 86400;
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", second / 3600, second / 60 % 60, second % 60);
    fix.time = time;
    fix.date = "230394";
    if (profile_.motion == GpsProfile::Motion::NoFix) {
        fix.status = "V";
        return fix;
    }
    if (profile_.motion == GpsProfile::Motion::Drive) {
        // The drive cycle is 12 points long: k 0 to 7 move, 8 and 9 stand, 10 and 11 have no
        // position.
        const int k = n % (kDriveMoving + kDriveStanding + kDriveNoFix);
        if (k >= kDriveMoving + kDriveStanding) {
            fix.status = "V";
            return fix;
        }
        const bool moving = k < kDriveMoving;
        fix.status = "A";
        // min holds the standing points at the last moving place, k = 7, which is 7 * 0.0045 =
        // 0.0315 minutes north of the start.
        fix.lat = Coordinate(kStartLatMinutes + std::min(k, kDriveMoving - 1) * kDriveLatMinutesPerSecond, 2);
        fix.ns = "N";
        fix.lon = Coordinate(kStartLonMinutes, 3);
        fix.ew = "E";
        fix.speedKnots = moving ? "016.2" : "000.0";
        fix.course = "000.0";
        return fix;
    }
    // A parked profile stays at the starting point with zero speed and course.
    const int moved = profile_.motion == GpsProfile::Motion::Moving ? n : 0;
    fix.status = "A";
    fix.lat = Coordinate(kStartLatMinutes + moved * kLatMinutesPerSecond, 2);
    fix.ns = "N";
    fix.lon = Coordinate(kStartLonMinutes + moved * kLonMinutesPerSecond, 3);
    fix.ew = "E";
    fix.speedKnots = profile_.motion == GpsProfile::Motion::Moving ? "022.4" : "000.0";
    fix.course = profile_.motion == GpsProfile::Motion::Moving ? "084.4" : "000.0";
    return fix;
}

std::string GpsModule::RmcBody(const GpsFix& f) {
    const bool valid = f.status == "A";
    // A valid fix ends with a magnetic variation and mode A; an invalid one leaves the variation
    // empty and gives mode N.
    return "GPRMC," + f.time + "," + f.status + "," + f.lat + "," + f.ns + "," + f.lon + "," + f.ew + "," +
           f.speedKnots + "," + f.course + "," + f.date + "," + (valid ? "003.1,W,A" : ",,N");
}

std::string GpsModule::SentenceLocked(const std::string& type) {
    if (type == "RMC") {
        // Queued replies are sent byte for byte, without "$" or a checksum being added, and do not
        // advance the track.
        if (!queuedRmc_.empty()) {
            std::string raw = std::move(queuedRmc_.front());
            queuedRmc_.pop_front();
            return raw;
        }
        return NmeaSentence(RmcBody(FixAt(nextFix_++)));
    }
    // Before any RMC has been built, the other types use point 0.
    const GpsFix f = FixAt(nextFix_ > 0 ? nextFix_ - 1 : 0);
    const bool valid = f.status == "A";
    // These sentence types carry hundredths of a second, always ".00".
    const std::string time = f.time + ".00";
    if (type == "GGA")
        return NmeaSentence(valid ? "GPGGA," + time + "," + f.lat + "," + f.ns + "," + f.lon + "," + f.ew +
                                        ",1,08,0.9,545.4,M,46.9,M,,"
                                  : "GPGGA," + time + ",,,,,0,00,99.99,,,,,,");
    if (type == "GLL")
        return NmeaSentence("GPGLL," + f.lat + "," + f.ns + "," + f.lon + "," + f.ew + "," + time + "," +
                            (valid ? "A,A" : "V,N"));
    if (type == "GSA")
        return NmeaSentence(valid ? "GPGSA,A,3,04,05,09,12,24,,,,,,,,2.5,1.3,2.1"
                                  : "GPGSA,A,1,,,,,,,,,,,,,99.99,99.99,99.99");
    if (type == "GSV")
        return NmeaSentence("GPGSV,1,1,04,04,40,083,46,05,17,308,41,09,07,344,39,12,22,228,45");
    if (type == "ZDA")
        return NmeaSentence("GPZDA," + time + "," + f.date.substr(0, 2) + "," + f.date.substr(2, 2) + ",19" +
                            f.date.substr(4, 2) + ",00,00");
    // An unknown type gives an empty string, so a GPGPQ for it adds nothing to the output.
    return {};
}

void GpsModule::DeviceReceive(std::string_view bytes, SimClock::time_point) {
    std::lock_guard lock(mutex_);
    input_.append(bytes);
    for (;;) {
        const std::size_t star = input_.find('*');
        if (star == std::string::npos) {
            // No frame end yet: keep a frame that has begun, drop anything else.
            const std::size_t dollar = input_.rfind('$');
            // Partial data is kept from the last "$" onward, up to 256 bytes; bytes with no "$",
            // or a longer unfinished frame, are dropped so input_ cannot grow without bound.
            if (dollar == std::string::npos || input_.size() - dollar > 256)
                input_.clear();
            else
                input_.erase(0, dollar);
            return;
        }
        // The '*' must be followed by its two checksum characters before the frame can be cut.
        if (input_.size() < star + 3) return;  // the two checksum digits are still to come
        const std::size_t dollar = input_.rfind('$', star);
        // A '*' with no '$' before it cannot start a frame, so everything up to it is discarded
        // and the search goes on.
        if (dollar == std::string::npos) {
            input_.erase(0, star + 1);
            continue;
        }
        // The frame starts at the last '$' before the '*', so junk ahead of a new frame is
        // skipped: "xx$PERDINFO*0D" yields "$PERDINFO*0D".
        const std::string frame = input_.substr(dollar, star + 3 - dollar);
        input_.erase(0, star + 3);
        HandleFrameLocked(frame);
    }
}

void GpsModule::HandleFrameLocked(const std::string& frame) {
    // The frame is at least "$*hh", so the body between '$' and '*' may be empty but never has a
    // negative length.
    const std::string body = frame.substr(1, frame.size() - 4);
    char* end = nullptr;
    const std::string digits = frame.substr(frame.size() - 2);
    const unsigned long sent = std::strtoul(digits.c_str(), &end, 16);
    // The two characters must both parse as hex (lower case is accepted too). A frame with a bad
    // checksum is reported but neither stored nor answered.
    if (!end || *end != '\0' || sent != NmeaChecksum(body)) {
        AddReport(frame + " (wrong checksum, ignored)");
        return;
    }
    sentences_.push_back(frame);
    AddReport(frame);
    AnswerLocked(body);
}

void GpsModule::AnswerLocked(const std::string& body) {
    // Upper-casing makes commands and type names match regardless of case.
    const std::vector<std::string> fields = SplitFields(Upper(body));
    const std::string& command = fields[0];
    if (command == "PERDOUT" && fields.size() >= 3) {
        // Only the known periodic types can be switched; any third field other than "0" switches
        // the type on.
        if (periodic_.count(fields[1])) periodic_[fields[1]] = fields[2] != "0";
    } else if (command == "PERDINFO") {
        output_ += NmeaSentence(profile_.info);
    } else if (command == "GPGPQ" && fields.size() >= 2) {
        // A GPGPQ for RMC advances the track just as the periodic RMC does.
        output_ += SentenceLocked(fields[1]);
    }
    // "PERDDBG,NMEA,OFF" and anything else: nothing to answer.
}

std::string GpsModule::DeviceOutput(SimClock::time_point now) {
    std::lock_guard lock(mutex_);
    // A module nobody listened to for a while does not pile its sentences up.
    if (now - nextPeriodic_ > std::chrono::seconds(3)) nextPeriodic_ = now - std::chrono::seconds(1);
    while (now >= nextPeriodic_) {
        for (const char* type : kPeriodicTypes)
            if (periodic_[type]) output_ += SentenceLocked(type);
        nextPeriodic_ += std::chrono::seconds(1);
    }
    std::string taken;
    // The swap hands over the pending output and leaves output_ empty for the next call.
    taken.swap(output_);
    return taken;
}

std::vector<std::string> GpsModule::Sentences() const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so callers can read it while frames keep arriving.
    return sentences_;
}

bool GpsModule::PeriodicOn(const std::string& type) const {
    std::lock_guard lock(mutex_);
    const auto found = periodic_.find(type);
    return found != periodic_.end() && found->second;
}

void GpsModule::QueueRmcReply(std::string bytes) {
    std::lock_guard lock(mutex_);
    // Replies are used first in, first out by the next RMC sentences, whether sent periodically or
    // in answer to a query.
    queuedRmc_.push_back(std::move(bytes));
}

}  // namespace quorvel
