/*
 * Simulates a spectrum analyzer's SCPI behaviour, with every member access guarded by one mutex.
 * Write applies any scheduled fault steps and logs the message. It then lets ActLocked store or
 * act on each command unit and AnswerLocked answer each query, and it queues any answer as a
 * PendingReply with a ready time. Read hands out the queued bytes in chunks while honouring
 * delays, timeouts and a link lost mid-reply. Trace replies are built from the stored span, point
 * count and bandwidth, or from click frames in zero span with a video trigger. An optional
 * process-wide clock times sweeps and delayed replies.
 */
#include "sim_instrument.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "scpi_units.h"
#include "sim_sweep.h"
#include "sim_trace.h"

namespace quorvel {

namespace {

// Added to a dBm level to give dBuV whenever UNIT:POW starts with DBUV.
constexpr double kDbmToDbuv = 106.9897;

// Commands that start a sweep; the simulator sweeps at once, so the operation is complete.
const char* const kSweepCommands[] = {"INIT", "INIT:IMM", "INIT1", "INIT1:IMM", "INIT2", "INIT2:IMM"};

// Matches normalised keys exactly, so ":INIT1:IMMediate" counts as a sweep while "INIT:CONT" does
// not.
bool IsSweepCommand(const std::string& key) {
    return std::any_of(std::begin(kSweepCommands), std::end(kSweepCommands),
                       [&](const char* command) { return key == command; });
}

std::string Upper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Removes one LF and then one CR, so "*IDN?\r\n" and "*IDN?\n" are logged alike; any other
// trailing whitespace is kept.
std::string StripTerminator(std::string_view message) {
    if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    if (!message.empty() && message.back() == '\r') message.remove_suffix(1);
    return std::string(message);
}

// Every command that sets the resolution bandwidth, in one dialect or another.
const char* const kRbwKeys[] = {"BAND:RES", "BWID:RES",           "BAND:RES:CISP",  "BAND:BWID",
                                "BAND",     "FSC:SCAN1:BAND:RES", "FSC:SCAN1:BAND", "BWID"};

// Shared by every instrument in the process. When it is null, sweeps finish at once and reply
// delays are measured on the steady clock only.
std::atomic<SimClockFn> gClock{nullptr};
// Is true only while a clock is set and it was declared virtual; in that case Read never waits in
// real time.
std::atomic<bool> gVirtualClock{false};
// One counter for all instruments, so the stamps order commands across instruments.
std::atomic<std::uint64_t> gLogStamp{0};

// The bench reading's noise: at most this far either side of the true level.
constexpr double kBenchNoiseDb = 0.2;

// "1" or "ON" in any case counts as on; anything else, including "OFF" and "2", counts as off.
bool SwitchedOn(const std::string& value) {
    const std::string upper = [&] {
        std::string u = value;
        for (auto& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return u;
    }();
    return upper == "1" || upper == "ON";
}

// A number at the start of a setting ("-12", "-12DBM", "-12 dBm"); nothing when there is none.
std::optional<double> LeadingNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Gives each profile name its own noise seed for the traces it generates.
std::uint32_t NameSeed(const std::string& name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

// Bytes that no reader takes for a number or a block: "#?" and then "x".
std::string GarbageOfLength(std::size_t length) {
    std::string garbage(length, 'x');
    if (length > 0) garbage[0] = '#';
    if (length > 1) garbage[1] = '?';
    return garbage;
}

}  // namespace

// virtualTime takes effect only together with a clock, so passing null turns both off.
void SetSimClock(SimClockFn clock, bool virtualTime) {
    gVirtualClock.store(clock != nullptr && virtualTime);
    gClock.store(clock);
}

SimClockFn GetSimClock() {
    return gClock.load();
}

const std::vector<SimPathPoint>& DefaultSimPath() {
    static const std::vector<SimPathPoint> path = {{9e3, -10.0}, {3e9, -30.0}};
    return path;
}

// Interpolates linearly in log frequency between neighbouring points and holds the end values
// outside the range. With the default path, about 5.2 MHz (the geometric middle of 9 kHz and 3
// GHz) gives -20 dB.
double SimPathGainDb(const std::vector<SimPathPoint>& path, double hz) {
    if (path.empty()) return 0;
    if (hz <= path.front().hz) return path.front().db;
    if (hz >= path.back().hz) return path.back().db;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const SimPathPoint& lo = path[i - 1];
        const SimPathPoint& hi = path[i];
        if (hz > hi.hz) continue;
        // A point at or below the one before it, or a lower frequency that is not positive, cannot
        // be placed on a log scale, so the upper value is used.
        if (hi.hz <= lo.hz || lo.hz <= 0) return hi.db;
        const double t = std::log10(hz / lo.hz) / std::log10(hi.hz / lo.hz);
        return lo.db + t * (hi.db - lo.db);
    }
    return path.back().db;
}

SimInstrument::SimInstrument(SimProfile profile) : profile_(std::move(profile)) {
    ResetLocked();
}

// The profile defaults are applied after the status-enable entries, so a profile can override
// those. sweepCount_, esr_, the log, the faults and the queued replies are all left as they are.
void SimInstrument::ResetLocked() {
    settings_.clear();
    sweeping_ = false;
    rbwHz_ = 9000;
    clickFrames_.Reset();
    settings_["*ESE"] = "0";
    settings_["*SRE"] = "0";
    for (const auto& [key, value] : profile_.defaults) settings_[key] = value;
}

// Linear search of the alias pairs in which the first match wins; an unlisted key maps to itself.
std::string SimInstrument::CanonicalKeyLocked(const std::string& key) const {
    for (const auto& [alias, canonical] : profile_.aliases) {
        if (alias == key) return canonical;
    }
    return key;
}

bool SimInstrument::Write(std::string_view message) {
    std::lock_guard lock(mutex_);
    // A step fires on the occurrence-th command whose text starts with its prefix. Its faults
    // replace the current set wholesale, and the step is removed before this command is handled,
    // so this command is the first to see them. If several steps fire on one command, the last in
    // the list wins.
    if (!faultSteps_.empty()) {
        const std::string text = StripTerminator(message);
        for (auto step = faultSteps_.begin(); step != faultSteps_.end();) {
            if (text.rfind(step->prefix, 0) == 0 && ++step->seen == step->occurrence) {
                faults_ = step->faults;
                step = faultSteps_.erase(step);
            } else {
                ++step;
            }
        }
    }
    // A refused write is neither logged nor answered, and it has no effect on the settings.
    if (faults_.writeFailure || faults_.linkClosed) return false;
    rawWrites_.emplace_back(message);
    // Brings a finished sweep's completion bit into esr_ before this message's *OPC is acted on.
    UpdateSweepLocked();
    const std::string text = StripTerminator(message);
    log_.push_back(text);
    logStamps_.push_back(gLogStamp.fetch_add(1));
    // The count goes down even for a command that gets no reply. With n = 1 this very command is
    // the closing one: its reply, if any, is cut in half, and with no reply the link closes at
    // once.
    const bool closing = faults_.closeAfterCommands > 0 && --faults_.closeAfterCommands == 0;

    std::string reply;
    bool answered = false;
    // Answers to several queries in one message are joined with ";" in order, and settings made
    // earlier in the message are visible to the queries that follow.
    for (const auto& unit : ParseScpiMessage(text)) {
        if (unit.query) {
            auto answer = AnswerLocked(unit);
            if (answer) {
                if (answered) reply += ';';
                reply += *answer;
                answered = true;
            }
        } else {
            ActLocked(unit);
        }
    }
    // no_reply discards the answer but keeps every effect of the command.
    if (!answered || faults_.noReply) {
        if (closing) faults_.linkClosed = true;
        return true;
    }
    // overlong_reply pads with '0' up to that many bytes and leaves a longer reply alone;
    // garbage_reply then replaces the padded text while keeping its length.
    if (faults_.overlongReply > reply.size()) reply.append(faults_.overlongReply - reply.size(), '0');
    if (faults_.garbageReply) reply = GarbageOfLength(reply.size());
    reply += profile_.terminator;
    PendingReply pending;
    pending.bytes = std::move(reply);
    // readyAt serves real waits, and readyAtClockMs serves ReadyLocked under a virtual clock.
    pending.readyAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(faults_.replyDelayMs);
    if (const SimClockFn clock = gClock.load()) pending.readyAtClockMs = clock() + faults_.replyDelayMs;
    // With a 10-byte reply including its terminator, Read hands out 5 bytes and then reports the
    // link closed.
    if (closing) pending.closeAt = pending.bytes.size() / 2;
    replies_.push_back(std::move(pending));
    replyReady_.notify_all();
    return true;
}

// Handles a unit that is not a query. Status commands and bare sweep commands act directly. Any
// other unit with parameters is stored under its canonical key, after unit conversion, ON/OFF
// mapping for boolean settings and stripping for level settings.
void SimInstrument::ActLocked(const ScpiUnit& unit) {
    if (unit.key == "*RST") {
        ResetLocked();
    } else if (unit.key == "*CLS") {
        esr_ = 0;
    } else if (unit.key == "*OPC") {
        // During a sweep the operation completes with it (UpdateSweepLocked).
        if (!sweeping_) esr_ |= 1;
    } else if (IsSweepCommand(unit.key) && unit.parameters.empty()) {
        // Only a sweep command without parameters counts. The count enters the trace noise seed,
        // so each sweep gives a new trace.
        ++sweepCount_;
        StartSweepLocked();
    } else if (!unit.parameters.empty()) {
        const std::string key = CanonicalKeyLocked(unit.key);
        std::string value = unit.parameters;
        // For example, "1 MHz" is stored as "1000000" on such a profile.
        if (profile_.valuesInBaseUnits) value = ScpiValueInBaseUnits(value);
        const auto& booleans = profile_.booleanSettings;
        if (std::find(booleans.begin(), booleans.end(), key) != booleans.end()) {
            const std::string upper = Upper(value);
            if (upper == "ON") value = "1";
            if (upper == "OFF") value = "0";
        }
        // A level written with its unit ("-15 DBM") reads back as the number.
        const auto& levels = profile_.levelSettings;
        if (std::find(levels.begin(), levels.end(), key) != levels.end())
            value = value.substr(0, value.find(' '));
        settings_[key] = value;
        if (std::find(std::begin(kRbwKeys), std::end(kRbwKeys), key) != std::end(kRbwKeys)) {
            // A result of zero or below leaves rbwHz_ unchanged, although the text is still stored
            // in settings_.
            const double rbw = ParseBandwidthHz(value.c_str());
            if (rbw > 0) rbwHz_ = rbw;
        }
        // Start and stop, centre and span describe one range.
        const auto number = [this](const char* k) { return SettingNumberLocked(k, 0); };
        const auto text = [](double v) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.0f", v);
            return std::string(buffer);
        };
        // Centre 100 MHz and span 20 MHz give start "90000000" and stop "110000000", and the
        // reverse pairing works the same way. Setting only the centre, with no span yet, gives
        // start = stop = centre. Values are printed whole, so fractions of a hertz are lost.
        if (key == "FREQ:CENT" || key == "FREQ:SPAN") {
            const double centre = number("FREQ:CENT"), span = number("FREQ:SPAN");
            settings_["FREQ:STAR"] = text(centre - span / 2);
            settings_["FREQ:STOP"] = text(centre + span / 2);
        } else if (key == "FREQ:STAR" || key == "FREQ:STOP") {
            const double start = number("FREQ:STAR"), stop = number("FREQ:STOP");
            settings_["FREQ:CENT"] = text((start + stop) / 2);
            settings_["FREQ:SPAN"] = text(stop - start);
        }
    }
    // Anything else (":CAL:AUTO OFF" style actions, unknown commands) is only logged.
}

// Tries its sources in a fixed order, so an earlier source shadows any later one. The order is
// scripted replies, centre-level readings, the profile's trace queries, fixed replies, the common
// queries, the real-time start, drive levels and stored settings. Last comes unknownQueryReply_,
// which leaves the query unanswered when it is unset.
std::optional<std::string> SimInstrument::AnswerLocked(const ScpiUnit& unit) {
    if (const auto scripted = queryReplies_.find(unit.key); scripted != queryReplies_.end())
        return scripted->second;
    if (auto centre = CentreLevelReplyLocked(unit)) return centre;
    std::string withParameters = unit.key + "?";
    // Trace queries match on the header together with the upper-cased parameters, for example
    // "TRAC:DATA? TRACE1".
    if (!unit.parameters.empty()) withParameters += " " + Upper(unit.parameters);
    for (const auto& query : profile_.traceQueries) {
        if (query == withParameters) return TraceReplyLocked();
    }
    for (const auto& fixed : profile_.fixedReplies) {
        if (fixed.header == unit.key) return fixed.reply;
    }
    if (unit.key == "*IDN") return profile_.identity;
    // *OPC? answers "1" at once, even while a sweep is running.
    if (unit.key == "*OPC") return std::string("1");
    if (unit.key == "*ESR") {
        UpdateSweepLocked();
        // Reading the event status register clears it.
        int value = esr_;
        esr_ = 0;
        // A sweep that does not complete: the operation-complete bit stays clear in the reply and
        // is still pending when the switch runs out.
        if (faults_.esrIncompletePolls != 0) {
            // Bit 0 is held back in esr_ rather than lost, so the first poll after the switch runs
            // out reports it. A value of -1 is never decremented and so holds the bit back for
            // ever.
            esr_ = value & 1;
            value &= ~1;
            if (faults_.esrIncompletePolls > 0) --faults_.esrIncompletePolls;
        }
        return std::to_string(value);
    }
    if (unit.key == "*STB") {
        return std::to_string(StatusByteLocked());
    }
    if (unit.key == "FREQ:STAR" && RealtimeLocked()) {
        // The real-time start as the analyzer moved it.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", TraceSpanLocked().startHz);
        return std::string(buffer);
    }
    const std::string canonical = CanonicalKeyLocked(unit.key);
    // Levels of a drive past a transmitter, for the coverage mode; the stored level otherwise.
    if ((canonical == "CALC:MARK1:Y" || canonical == "MARK1:LEV") && sweepCount_ > 0 &&
        std::getenv("QVSIM_DRIVE_LEVELS") != nullptr)
        return MarkerLevelLocked();
    const auto found = settings_.find(canonical);
    if (found != settings_.end()) return found->second;
    return unknownQueryReply_;
}

// Answers three readings taken at the centre frequency: the marker query in zero span, the plain
// trace query in fixed-frequency mode (or in zero span on profiles matched by identity prefix),
// and the power meter query. For any other unit it returns nothing, so AnswerLocked goes on to its
// other sources.
std::optional<std::string> SimInstrument::CentreLevelReplyLocked(const ScpiUnit& unit) const {
    const auto setting = [this](const char* key) {
        const auto found = settings_.find(key);
        return found == settings_.end() ? std::string() : Upper(found->second);
    };
    // An unset span is not zero span, and a span set to non-numeric text falls back to 1, so it is
    // not zero span either.
    const bool marker = unit.key == "CALC:MARK1:Y" && !setting("FREQ:SPAN").empty() &&
                        SettingNumberLocked("FREQ:SPAN", 1) == 0;
    // The R&S FPH reads its zero-span level with the plain trace query too.
    const bool rsZeroSpan = profile_.identity.rfind("Rohde&Schwarz", 0) == 0 &&
                            !setting("FREQ:SPAN").empty() && SettingNumberLocked("FREQ:SPAN", 1) == 0;
    const bool fixedTrace = unit.key == "TRAC:DATA" && unit.parameters.empty() &&
                            (setting("FREQ:MODE").rfind("FIX", 0) == 0 || rsZeroSpan);
    const bool meter = unit.key == "CALC:MET:POW";
    if (!marker && !fixedTrace && !meter) return std::nullopt;
    const double centre = SettingNumberLocked("FREQ:CENT", 0);
    // A one-point sweep from the centre to the centre, seeded like the full traces, gives the
    // instrument's own level there; -100 is used when it yields no level.
    const auto levels = SweptTraceLevels({centre, centre, 1, rbwHz_},
                                         NameSeed(profile_.name) + static_cast<std::uint32_t>(sweepCount_));
    double level = levels.empty() ? -100.0 : levels.front();
    // A source driving the input at the centre is what a zero-span marker sees.
    if (marker || fixedTrace) {
        // A tracking or linked generator at the centre can only raise the reading, never lower it.
        if (const auto source = SourceLevelAtCentreLocked()) level = std::max(level, *source);
    }
    // The meter answers in dBm; the marker and the trace in the unit chosen.
    if (!meter && setting("UNIT:POW").rfind("DBUV", 0) == 0) level += kDbmToDbuv;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", level);
    return std::string(buffer);
}

// Uses the mode format whose word equals the upper-cased INST:SEL value, and the profile's default
// format otherwise.
const SimTraceFormat& SimInstrument::TraceFormatLocked() const {
    const auto mode = settings_.find("INST:SEL");
    if (mode != settings_.end()) {
        for (const auto& [word, format] : profile_.modeTraces)
            if (Upper(mode->second) == word) return format;
    }
    return profile_.trace;
}

// Trailing text such as a unit is ignored. The fallback is returned when the key is unset, when
// the value does not start with a number, or when it parses to infinity or NaN.
double SimInstrument::SettingNumberLocked(const char* key, double fallback) const {
    const auto found = settings_.find(key);
    if (found == settings_.end()) return fallback;
    char* end = nullptr;
    const double value = std::strtod(found->second.c_str(), &end);
    return end == found->second.c_str() || !std::isfinite(value) ? fallback : value;
}

// Real-time mode exists only on profiles with a positive real-time span limit.
bool SimInstrument::RealtimeLocked() const {
    const auto mode = settings_.find("INST:SEL");
    return profile_.realtimeSpanHz > 0 && mode != settings_.end() && Upper(mode->second) == "RTSA";
}

// Chooses the range in priority order: the EMI scan settings in EMI mode, then the receiver scan
// range, then plain start and stop. A point count from 1 to 100000 overrides the profile's own,
// except in the receiver scan, which takes none, and a format with fixed points overrides all of
// these. In real-time mode a wider range keeps its stop: a 1 GHz stop with a 100 MHz limit starts
// at 900 MHz.
SimInstrument::TraceSpan SimInstrument::TraceSpanLocked() const {
    TraceSpan span;
    span.rbwHz = rbwHz_;
    const auto mode = settings_.find("INST:SEL");
    const bool emiScan = mode != settings_.end() && Upper(mode->second) == "EMI" &&
                         settings_.count("FSC:SCAN1:STAR") && settings_.count("FSC:SCAN1:STOP");
    // The R&S receiver scan (":SENS:FREQ:MODE SCAN") sweeps from its scan start to its scan stop.
    const auto frequencyMode = settings_.find("FREQ:MODE");
    const bool receiverScan = frequencyMode != settings_.end() && Upper(frequencyMode->second) == "SCAN" &&
                              settings_.count("SCAN:STAR") && settings_.count("SCAN:STOP");
    int points = profile_.sweepPoints;
    if (emiScan) {
        span.startHz = SettingNumberLocked("FSC:SCAN1:STAR", 0);
        span.stopHz = SettingNumberLocked("FSC:SCAN1:STOP", 0);
        const int asked = static_cast<int>(SettingNumberLocked("FSC:SCAN1:POIN", 0));
        if (asked >= 1 && asked <= 100000) points = asked;
    } else if (receiverScan) {
        span.startHz = SettingNumberLocked("SCAN:STAR", 0);
        span.stopHz = SettingNumberLocked("SCAN:STOP", 0);
    } else {
        span.startHz = SettingNumberLocked("FREQ:STAR", 0);
        span.stopHz = SettingNumberLocked("FREQ:STOP", 0);
        const int asked = static_cast<int>(SettingNumberLocked("SWE:POIN", 0));
        if (asked >= 1 && asked <= 100000) points = asked;
        if (RealtimeLocked() && span.stopHz - span.startHz > profile_.realtimeSpanHz)
            span.startHz = span.stopHz - profile_.realtimeSpanHz;
    }
    const SimTraceFormat& format = TraceFormatLocked();
    if (format.points > 0) points = format.points;
    span.points = points;
    return span;
}

SimInstrument::TraceSpan SimInstrument::CurrentTraceSpan() const {
    std::lock_guard lock(mutex_);
    return TraceSpanLocked();
}

// Without a clock the sweep completes at once. With a clock it ends after SWE:TIME seconds, or
// FSC:SCAN1:TIME in EMI mode, with negative times taken as 0. For example, 0.25 s started at clock
// 1000 ends at 1250.
void SimInstrument::StartSweepLocked() {
    const SimClockFn clock = gClock.load();
    if (!clock) {
        esr_ |= 1;
        return;
    }
    sweeping_ = true;
    // The EMI final scan has its own sweep time.
    const auto mode = settings_.find("INST:SEL");
    const bool emi =
        mode != settings_.end() && Upper(mode->second) == "EMI" && settings_.count("FSC:SCAN1:TIME");
    const double seconds = SettingNumberLocked(emi ? "FSC:SCAN1:TIME" : "SWE:TIME", 0);
    sweepEndMs_ = clock() + static_cast<long long>(std::llround(std::max(0.0, seconds) * 1000.0));
}

void SimInstrument::UpdateSweepLocked() {
    if (!sweeping_) return;
    const SimClockFn clock = gClock.load();
    // If the clock has been removed during a sweep, that sweep counts as finished.
    if (clock && clock() < sweepEndMs_) return;
    sweeping_ = false;
    esr_ |= 1;
}

// Reports false once the end time has passed, even before UpdateSweepLocked clears sweeping_.
bool SimInstrument::Sweeping() const {
    std::lock_guard lock(mutex_);
    const SimClockFn clock = gClock.load();
    return sweeping_ && clock && clock() < sweepEndMs_;
}

std::vector<float> SimInstrument::TraceLevelsLocked() const {
    const SimTraceFormat& format = TraceFormatLocked();
    const TraceSpan span = TraceSpanLocked();
    // The seed is the profile hash plus the sweep count, so it changes with every sweep and
    // repeats for the same profile and sweep number.
    auto levels = SweptTraceLevels({span.startHz, span.stopHz, span.points, span.rbwHz},
                                   NameSeed(profile_.name) + static_cast<std::uint32_t>(sweepCount_));
    const auto unit = settings_.find("UNIT:POW");
    // Only formats marked followsUnit convert to dBuV; other formats keep the levels as generated.
    if (format.followsUnit && unit != settings_.end() && Upper(unit->second).rfind("DBUV", 0) == 0) {
        for (auto& level : levels) level = static_cast<float>(level + kDbmToDbuv);
    }
    // nan_value and bad_value both put a NaN at the middle point (index 300 of 601); for a list
    // trace, TraceReplyLocked then writes bad_value's NaN as "ERR".
    if ((faults_.nanValue || faults_.badValue) && !levels.empty())
        levels[levels.size() / 2] = std::numeric_limits<float>::quiet_NaN();
    return levels;
}

// Applies only with a span setting that reads as 0 and a trigger source starting with VID; each
// trace query then takes the next click frame instead of a swept trace. The sweep time defaults to
// 1000 ms when it is unset or not positive, and the trigger level reads as 0 when it is unset.
std::optional<std::vector<float>> SimInstrument::ClickFrameLocked() {
    const auto setting = [this](const char* key) {
        const auto found = settings_.find(key);
        return found == settings_.end() ? std::string() : found->second;
    };
    const std::string span = setting("FREQ:SPAN");
    if (span.empty() || std::atof(span.c_str()) != 0.0) return std::nullopt;
    if (Upper(setting("TRIG:SEQ:SOUR")).rfind("VID", 0) != 0) return std::nullopt;
    int points = profile_.sweepPoints;
    if (const int asked = std::atoi(setting("SWE:POIN").c_str()); asked >= 1 && asked <= 100000)
        points = asked;
    const double sweepSeconds = std::atof(setting("SWE:TIME").c_str());
    const double sweepMs = sweepSeconds > 0 ? sweepSeconds * 1000.0 : 1000.0;
    // repeat_frame works once: it is cleared here and makes this frame a copy of the previous one.
    if (faults_.repeatFrame) {
        faults_.repeatFrame = false;
        clickFrames_.RepeatNext();
    }
    return clickFrames_.Next(points, sweepMs, std::atof(setting("TRIG:SEQ:VID:LEV").c_str()));
}

// Returns the first output and level pair whose output is on and whose level starts with a number.
std::optional<double> SimInstrument::TrackingLevelLocked() const {
    const auto setting = [this](const char* key) -> std::optional<std::string> {
        const auto found = settings_.find(key);
        if (found == settings_.end()) return std::nullopt;
        return found->second;
    };
    // Output switch and level of each family's tracking generator: Rigol and Siglent, R&S, OWON,
    // UNI-T.
    static const struct {
        const char* output;
        const char* level;
    } kSpellings[] = {
        {"OUTP", "SOUR:POW:LEV:IMM:AMPL"},
        {"SOUR:TG", "SOUR:TG:POW"},
        {"OUTP:TRAC", "SOUR:POW:TRAC"},
        {"OUTP", "SOUR:POW"},
    };
    for (const auto& spelling : kSpellings) {
        const auto output = setting(spelling.output);
        const auto level = setting(spelling.level);
        if (!output || !level || !SwitchedOn(*output)) continue;
        if (const auto dbm = LeadingNumber(*level)) return dbm;
    }
    return std::nullopt;
}

// The tracking generator wins. Otherwise a linked generator counts only within half the resolution
// bandwidth of the centre, and at least 0.5 Hz. For example, with a 9 kHz RBW and a 100 MHz
// centre, a generator at 100.004 MHz counts and one at 100.005 MHz does not.
std::optional<double> SimInstrument::SourceLevelAtCentreLocked() const {
    const double centre = SettingNumberLocked("FREQ:CENT", 0);
    std::optional<double> source = TrackingLevelLocked();
    if (!source) {
        // A linked generator that no longer exists simply stops counting.
        if (const auto generator = generator_.lock()) {
            const auto output = generator->Setting("OUTP");
            const auto frequency = generator->Setting("SOUR:FREQ");
            const auto level = generator->Setting("SOUR:POW");
            if (output && frequency && level && SwitchedOn(*output)) {
                const auto hz = LeadingNumber(*frequency);
                const auto dbm = LeadingNumber(*level);
                if (hz && dbm && std::fabs(*hz - centre) <= std::max(rbwHz_, 1.0) / 2) source = dbm;
            }
        }
    }
    if (!source) return std::nullopt;
    // Noise that repeats for the same frequency and sweep, so a run can be replayed.
    const std::uint32_t seed = NameSeed(profile_.name + std::to_string(static_cast<long long>(centre))) +
                               static_cast<std::uint32_t>(sweepCount_) * 2654435761u;
    std::uint32_t x = seed ? seed : 1u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const double unit = static_cast<double>(x % 10001u) / 10000.0;  // 0 .. 1
    const double noise = (unit * 2.0 - 1.0) * kBenchNoiseDb;
    // An empty path falls back to the default path rather than to no path loss at all.
    const auto& path = path_.empty() ? DefaultSimPath() : path_;
    // For example, -20 dBm at about 5.2 MHz over the default path reads near -40 dBm.
    return *source + SimPathGainDb(path, centre) + noise;
}

void SimInstrument::LinkGenerator(std::weak_ptr<const SimInstrument> generator) {
    std::lock_guard lock(mutex_);
    generator_ = std::move(generator);
}

void SimInstrument::SetPath(std::vector<SimPathPoint> path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
}

// Reads the counter without incrementing it, giving the stamp the next logged command will get.
std::uint64_t SimInstrument::NextLogStamp() {
    return gLogStamp.load();
}

std::vector<std::pair<std::uint64_t, std::string>> SimInstrument::StampedCommandLog() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::uint64_t, std::string>> out;
    out.reserve(log_.size());
    // log_ and logStamps_ are always pushed and cleared together, so the indexes line up.
    for (std::size_t i = 0; i < log_.size(); ++i) out.emplace_back(logStamps_[i], log_[i]);
    return out;
}

std::string SimInstrument::MarkerLevelLocked() const {
    // A drive past a transmitter: the level depends on the centre frequency and changes from
    // sweep to sweep, the same for every run.
    const double centreMHz = SettingNumberLocked("FREQ:CENT", 0) / 1e6;
    // For example, a 125 MHz centre on sweep 7 gives -40 - 12.5 - 2.5 - 0.37 = -55.37.
    const double level = -40.0 - std::fmod(centreMHz, 50.0) * 0.5 - (sweepCount_ % 5) * 1.25 - 0.37;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", level);
    return buffer;
}

std::string SimInstrument::TraceReplyLocked() {
    const auto clickFrame = ClickFrameLocked();
    const auto levels = clickFrame ? *clickFrame : TraceLevelsLocked();
    const SimTraceFormat& format = TraceFormatLocked();
    // List formats are encoded as text; every other format becomes an IEEE block in the format's
    // byte order.
    if (format.kind == SimTraceKind::AsciiList) {
        std::string list = EncodeAsciiList(levels, format);
        if (faults_.badValue) {
            const auto at = list.find("NaN");
            if (at != std::string::npos) list.replace(at, 3, "ERR");
        }
        return list;
    }
    std::string block =
        EncodeIeeeBlock(levels, format.kind == SimTraceKind::BlockBigEndian, format.blockLengthDigits);
    // truncated_block keeps the "#<n><length>" header (2 plus the digit count) and half of the
    // bytes after it, so the declared length promises more than arrives.
    if (faults_.truncatedBlock) {
        const std::size_t header = 2 + static_cast<std::size_t>(format.blockLengthDigits);
        block.resize(header + (block.size() - header) / 2);
    }
    return block;
}

std::vector<float> SimInstrument::CurrentTraceLevels() const {
    std::lock_guard lock(mutex_);
    return TraceLevelsLocked();
}

// Under a virtual clock a reply counts as ready if it is due within withinMs on that clock,
// because that clock does not run while a read waits. Otherwise readiness is judged on the steady
// clock.
bool SimInstrument::ReadyLocked(const PendingReply& reply, int withinMs) const {
    const SimClockFn clock = gClock.load();
    if (clock && gVirtualClock.load()) return reply.readyAtClockMs <= clock() + std::max(0, withinMs);
    return reply.readyAt <= std::chrono::steady_clock::now();
}

// Waits for the front reply to be ready or the timeout to pass, then hands out up to maxBytes of
// it. The end flag is set, and the reply is dropped from the queue, with its last byte. Under
// virtual time Read never blocks, and a reply that times out stays queued.
SimInstrument::ReadChunk SimInstrument::Read(std::size_t maxBytes, int timeoutMs) {
    std::unique_lock lock(mutex_);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    const bool virtualTime = gClock.load() && gVirtualClock.load();
    ReadChunk chunk;
    for (;;) {
        if (faults_.linkClosed) {
            chunk.status = ReadStatus::Closed;
            return chunk;
        }
        if (!replies_.empty() && ReadyLocked(replies_.front(), virtualTime ? timeoutMs : 0)) break;
        const auto now = std::chrono::steady_clock::now();
        if (virtualTime || now >= deadline) {
            chunk.status = ReadStatus::Timeout;
            return chunk;
        }
        auto wakeAt = deadline;
        // Sleeps until the deadline or the front reply's ready time, whichever is earlier; Write
        // and SetFaults wake it early.
        if (!replies_.empty()) wakeAt = std::min(wakeAt, replies_.front().readyAt);
        replyReady_.wait_until(lock, wakeAt);
    }
    auto& front = replies_.front();
    // Once reading reaches closeAt, the link goes down and every queued reply is discarded.
    if (front.offset >= front.closeAt) {
        // The link went down in the middle of this reply.
        faults_.linkClosed = true;
        replies_.clear();
        chunk.status = ReadStatus::Closed;
        return chunk;
    }
    const std::size_t available = std::min(front.bytes.size(), front.closeAt) - front.offset;
    const std::size_t count = std::min(maxBytes, available);
    chunk.status = ReadStatus::Data;
    chunk.bytes = front.bytes.substr(front.offset, count);
    front.offset += count;
    if (front.offset >= front.bytes.size()) {
        chunk.end = true;
        replies_.pop_front();
    }
    return chunk;
}

// Checks readiness with no look-ahead, even under virtual time.
bool SimInstrument::HasReadyReply() const {
    std::lock_guard lock(mutex_);
    return !replies_.empty() && ReadyLocked(replies_.front(), 0);
}

bool SimInstrument::HasPendingReply() const {
    std::lock_guard lock(mutex_);
    return !replies_.empty();
}

// With arrivedOnly set, only the replies ready now are dropped and delayed ones stay queued;
// otherwise the whole queue is cleared.
void SimInstrument::Clear(bool arrivedOnly) {
    std::lock_guard lock(mutex_);
    if (!arrivedOnly) {
        replies_.clear();
        return;
    }
    std::erase_if(replies_, [this](const PendingReply& reply) { return ReadyLocked(reply, 0); });
}

std::uint8_t SimInstrument::StatusByte() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::uint8_t>(StatusByteLocked());
}

// For example, *ESE 1 with bit 0 pending and a reply queued gives 0x30.
int SimInstrument::StatusByteLocked() const {
    // ESB (bit 5) when an enabled event is pending, MAV (bit 4) while a reply waits.
    const auto ese = settings_.find("*ESE");
    const int mask = ese == settings_.end() ? 0 : std::atoi(ese->second.c_str());
    int stb = (esr_ & mask) ? 0x20 : 0;
    if (!replies_.empty()) stb |= 0x10;
    return stb;
}

std::vector<std::string> SimInstrument::CommandLog() const {
    std::lock_guard lock(mutex_);
    return log_;
}

// Unlike CommandLog, this also drops the stamps and the raw writes.
std::vector<std::string> SimInstrument::TakeCommandLog() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> taken;
    taken.swap(log_);
    logStamps_.clear();
    rawWrites_.clear();
    return taken;
}

void SimInstrument::ClearCommandLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
    logStamps_.clear();
    rawWrites_.clear();
}

std::vector<std::string> SimInstrument::RawWrites() const {
    std::lock_guard lock(mutex_);
    return rawWrites_;
}

SimFaults SimInstrument::Faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

// Replaces all switches at once and wakes any waiting read, so that link_closed takes effect
// immediately.
void SimInstrument::SetFaults(const SimFaults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
    replyReady_.notify_all();
}

// An occurrence below 1 is taken as 1; each step fires once and is then removed.
void SimInstrument::ScheduleFaults(std::string_view commandPrefix, int occurrence, const SimFaults& faults) {
    std::lock_guard lock(mutex_);
    FaultStep step;
    step.prefix = std::string(commandPrefix);
    step.occurrence = std::max(1, occurrence);
    step.faults = faults;
    faultSteps_.push_back(std::move(step));
}

void SimInstrument::ClearScheduledFaults() {
    std::lock_guard lock(mutex_);
    faultSteps_.clear();
}

// The header is normalised like an incoming query, so any spelling matches, and a reply set here
// shadows every other source for that key; nullopt removes it.
void SimInstrument::SetQueryReply(std::string_view header, std::optional<std::string> reply) {
    std::lock_guard lock(mutex_);
    const std::string key = NormaliseScpiHeader(header);
    if (reply)
        queryReplies_[key] = *reply;
    else
        queryReplies_.erase(key);
}

void SimInstrument::SetUnknownQueryReply(std::optional<std::string> reply) {
    std::lock_guard lock(mutex_);
    unknownQueryReply_ = std::move(reply);
}

// Uses the same normalisation and aliases as a written command, so "SENSe:FREQuency:CENTer" finds
// FREQ:CENT.
std::optional<std::string> SimInstrument::Setting(std::string_view header) const {
    std::lock_guard lock(mutex_);
    const auto found = settings_.find(CanonicalKeyLocked(NormaliseScpiHeader(header)));
    if (found == settings_.end()) return std::nullopt;
    return found->second;
}

// Stores the value as given, without the unit conversion, ON/OFF mapping or range pairing that
// ActLocked applies.
void SimInstrument::SetSetting(std::string_view header, const std::string& value) {
    std::lock_guard lock(mutex_);
    settings_[CanonicalKeyLocked(NormaliseScpiHeader(header))] = value;
}

int SimInstrument::SweepCount() const {
    std::lock_guard lock(mutex_);
    return sweepCount_;
}

}  // namespace quorvel
