#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quorvel {

// How an instrument answers a trace query.
enum class SimTraceKind {
    BlockLittleEndian,  // "#<n><len>" + 4-byte IEEE floats, least significant byte first
    BlockBigEndian,     // the same, most significant byte first
    AsciiList,          // decimal values separated by ","
};

struct SimTraceFormat {
    SimTraceKind kind = SimTraceKind::AsciiList;
    int blockLengthDigits = 9;  // n of the "#<n>" header
    // ASCII lists: header in front of the values. "#<d>" makes it an IEEE-style length header of d
    // digits counting the bytes after it; any other text is sent as it stands.
    std::string asciiHeader;
    int valueWidth = 0;          // fixed width of each value in characters (0: "%.2f")
    bool trailingComma = false;  // "," after the last value too
    bool followsUnit = true;     // levels in dBuV after ":UNIT:POW DBUV", else always dBm
    int points = 0;              // a fixed point count of this form (0: the sweep's count)
};

// A fixed reply to one query header (normalised, see NormaliseScpiHeader).
struct SimFixedReply {
    std::string header;
    std::string reply;
};

// One simulated analyzer model: identity, dialect and trace form.
struct SimProfile {
    std::string name;        // "rigol-dsa815"
    std::string identity;    // the "*IDN?" reply, without terminator
    std::string terminator;  // appended to every reply: "\n", "\r\n" or ""
    int sweepPoints = 601;   // trace points until ":SWE:POIN" changes them
    SimTraceFormat trace;
    // Other trace forms while ":INST:SEL" holds the mode word: mode -> form.
    std::vector<std::pair<std::string, SimTraceFormat>> modeTraces;
    std::vector<std::string> traceQueries;  // normalised query headers answered with a trace
    std::vector<SimFixedReply> fixedReplies;
    // Settings after "*RST": normalised header -> value text.
    std::vector<std::pair<std::string, std::string>> defaults;
    // Headers that name the same setting: normalised alias -> normalised key.
    std::vector<std::pair<std::string, std::string>> aliases;
    // Settings the analyzer reports as "1"/"0": "ON" and "OFF" written to them are stored so.
    std::vector<std::string> booleanSettings;
    // Settings that hold a level: a unit word written after the number is not stored.
    std::vector<std::string> levelSettings;
    std::uint16_t usbVendorId = 0;
    std::uint16_t usbProductId = 0;
    std::string usbSerial;
    std::string description;
    bool generator = false;  // a signal generator (generator_profiles.h), not an analyzer
    // Values with a unit ("1 kHz") are kept in the base unit ("1000"), as the query reads them.
    bool valuesInBaseUnits = false;
    // The widest span the real-time mode analyses; a wider one keeps the stop and moves the start
    // up (0: no real-time mode).
    double realtimeSpanHz = 0;
};

// The built-in analyzer profiles, one per family dialect and trace form.
const std::vector<SimProfile>& SimProfiles();
// Both look through the analyzers and the generators (generator_profiles.h).
const SimProfile* FindSimProfile(const std::string& name);
const SimProfile* FindSimProfileByUsb(std::uint16_t vendorId, std::uint16_t productId);

}  // namespace quorvel
