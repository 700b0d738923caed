#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scpi_text.h"
#include "sim_click_frames.h"
#include "sim_profile.h"

namespace quorvel {

// Switches that make the simulated analyzer misbehave the way real ones do.
struct SimFaults {
    bool noReply = false;           // queries are logged and acted on but never answered
    int replyDelayMs = 0;           // a reply becomes readable this long after its query
    bool writeFailure = false;      // writes are refused and not logged
    bool truncatedBlock = false;    // a block trace ends halfway through the data its header announces
    bool linkClosed = false;        // the peer is gone: writes and reads fail, servers drop the link
    bool nanValue = false;          // the middle trace value is NaN
    bool badValue = false;          // the middle value of a list trace is no number ("ERR")
    std::size_t overlongReply = 0;  // > 0: every reply is padded with "0" to at least this many bytes
    bool repeatFrame = false;       // the next zero-span click frame repeats the last one (once)
    // "*ESR?" answers with bit 0 (operation complete) clear for this many queries; -1 for ever.
    int esrIncompletePolls = 0;
    // Replies are replaced by as many bytes that are no number and no valid block ("#?xxx...");
    // the terminator stays.
    bool garbageReply = false;
};

// The clock sweeps take their time on, in ms. Without one (the default) a sweep completes at once;
// the analyzer-sim program uses the steady clock, tests a virtual one (qvsim_set_clock).
using SimClockFn = long long (*)();
void SetSimClock(SimClockFn clock);
SimClockFn GetSimClock();

// One point of the path between a signal source and the analyzer's input: its gain in dB.
struct SimPathPoint {
    double hz;
    double db;
};

// The path of the simulated bench unless a test sets its own: -10 dB at 9 kHz falling to -30 dB at
// 3 GHz, linear in log frequency.
const std::vector<SimPathPoint>& DefaultSimPath();
// The path's gain at a frequency: linear in log frequency between the points, the end points'
// gain outside them.
double SimPathGainDb(const std::vector<SimPathPoint>& path, double hz);

// One simulated spectrum analyzer speaking the dialect of its profile. Thread-safe: the servers
// call it from their own threads while a test scripts faults and reads the log.
class SimInstrument {
  public:
    explicit SimInstrument(SimProfile profile);

    const SimProfile& Profile() const { return profile_; }

    // One complete message from the controller. A final LF or CR LF ends it and is not part of the
    // command; ";" separates several commands. Returns false when the write fails.
    bool Write(std::string_view message);

    enum class ReadStatus { Data, Timeout, Closed };
    struct ReadChunk {
        ReadStatus status = ReadStatus::Timeout;
        std::string bytes;
        bool end = false;  // the reply's last byte is in `bytes`
    };
    // Takes up to maxBytes of the oldest reply, waiting up to timeoutMs for one to be ready. A reply
    // longer than maxBytes stays for the next read.
    ReadChunk Read(std::size_t maxBytes, int timeoutMs);
    bool HasReadyReply() const;
    bool HasPendingReply() const;  // ready or still delayed

    // Device clear: drops every pending reply.
    void Clear();
    std::uint8_t StatusByte() const;

    // Every command received, in order, as text without its terminator.
    std::vector<std::string> CommandLog() const;
    // The same with each command's place in one count shared by every instrument of the process,
    // so the logs of an analyzer and a generator merge in the order they were sent.
    std::vector<std::pair<std::uint64_t, std::string>> StampedCommandLog() const;
    // The count the next command of any instrument gets.
    static std::uint64_t NextLogStamp();

    // The bench: the signal generator whose output this analyzer sees (not owned; an expired link
    // is no generator), and the path from the sources to the input (empty: DefaultSimPath).
    void LinkGenerator(std::weak_ptr<const SimInstrument> generator);
    void SetPath(std::vector<SimPathPoint> path);
    std::vector<std::string> TakeCommandLog();
    void ClearCommandLog();
    // The bytes of every write as received.
    std::vector<std::string> RawWrites() const;

    SimFaults Faults() const;
    void SetFaults(const SimFaults& faults);
    // A reply that replaces what the dialect answers to one query header (normalised as
    // NormaliseScpiHeader); nullopt takes it away again.
    void SetQueryReply(std::string_view header, std::optional<std::string> reply);
    // The reply to a query the dialect does not know; nullopt (the default) sends nothing.
    void SetUnknownQueryReply(std::optional<std::string> reply);

    // The settings map, by any spelling of the header (":SENS:FREQ:STAR" or "FREQuency:STARt").
    std::optional<std::string> Setting(std::string_view header) const;
    void SetSetting(std::string_view header, const std::string& value);
    int SweepCount() const;

    // The levels (dBm or dBuV as the unit setting says) the next trace reply carries.
    std::vector<float> CurrentTraceLevels() const;
    // The frequencies the next trace covers: the span the commands set, and the point count.
    struct TraceSpan {
        double startHz = 0;
        double stopHz = 0;
        int points = 0;
        double rbwHz = 0;
    };
    TraceSpan CurrentTraceSpan() const;
    // A sweep started and not complete yet on the simulator's clock.
    bool Sweeping() const;

  private:
    struct PendingReply {
        std::string bytes;
        std::size_t offset = 0;
        std::chrono::steady_clock::time_point readyAt;
    };

    std::string CanonicalKeyLocked(const std::string& key) const;
    std::optional<std::string> AnswerLocked(const ScpiUnit& unit);
    void ActLocked(const ScpiUnit& unit);
    std::string TraceReplyLocked();
    // The level at the centre frequency that a zero-span marker peak search, the R&S fixed
    // frequency mode's ":TRACE:DATA?" and the UNI-T power meter report; nothing for other queries.
    std::optional<std::string> CentreLevelReplyLocked(const ScpiUnit& unit) const;
    // The level the active source puts on the input at the centre frequency: the tracking
    // generator (it follows the centre) or the linked generator tuned within half the RBW of it,
    // through the path, with +-0.2 dB of noise that repeats for the same frequency and sweep.
    std::optional<double> SourceLevelAtCentreLocked() const;
    // The tracking generator's level while its output is on, in any family's spelling.
    std::optional<double> TrackingLevelLocked() const;
    // The marker-1 level after the first sweep.
    std::string MarkerLevelLocked() const;
    // The click-rate frame while in zero span with the video trigger; nullopt otherwise.
    std::optional<std::vector<float>> ClickFrameLocked();
    const SimTraceFormat& TraceFormatLocked() const;
    std::vector<float> TraceLevelsLocked() const;
    void ResetLocked();
    int StatusByteLocked() const;
    // Ends a sweep whose time is up: the operation-complete bit, and a pending "*OPC", come now.
    void UpdateSweepLocked();
    void StartSweepLocked();
    bool RealtimeLocked() const;
    double SettingNumberLocked(const char* key, double fallback) const;
    TraceSpan TraceSpanLocked() const;

    const SimProfile profile_;
    mutable std::mutex mutex_;
    std::condition_variable replyReady_;
    std::map<std::string, std::string> settings_;
    std::deque<PendingReply> replies_;
    std::vector<std::string> log_;
    std::vector<std::uint64_t> logStamps_;
    std::weak_ptr<const SimInstrument> generator_;
    std::vector<SimPathPoint> path_;
    std::vector<std::string> rawWrites_;
    SimFaults faults_;
    std::optional<std::string> unknownQueryReply_;
    std::map<std::string, std::string> queryReplies_;
    int esr_ = 0;
    int sweepCount_ = 0;
    bool sweeping_ = false;
    long long sweepEndMs_ = 0;
    double rbwHz_ = 9000;  // the last resolution bandwidth written, by any of its commands
    SimClickFrames clickFrames_;
};

}  // namespace quorvel
