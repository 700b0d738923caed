#pragma once

// The segment sequences as rows of steps. A family's profile (analyzer_profile.h) chooses a
// sequence for the identified analyzer and the two run modes; measurement/ runs its rows one step
// after another (SegmentSequences::Run). A step names what happens (a command of the command
// layer with the segment's value, a command text, a wait, a poll, a trace read) and carries the
// texts and numbers that differ between families; how each step runs is written once.

#include <QtGlobal>

#include <initializer_list>
#include <vector>

#include "instruments/trace_readers.h"

namespace quorvel {

enum class Step {
    DecimalDot,  // the process-wide decimal separator becomes "."
    // The segment's values through the command layer.
    StartFrequency,
    StopFrequency,
    Rbw,
    RbwVbw,
    RbwEmi,             // in the EMI final-scan mode
    RbwSkipping120kHz,  // RBW once more: 100 kHz for a 120 kHz quasi-peak segment with Skip120kHz
    Attenuation,
    AttenuationEmi,
    Preamp,
    PreampEmi,
    Detector,          // the segment's detector on trace `arg` in mode `text` ("notemi", "emi")
    OtherSetDetector,  // the other set's detector on trace `arg` in mode `text`
    ContinuousOff,
    ContinuousOn,
    SweepTime,     // the segment's sweep time scaled by `arg` (SweepScale)
    SweepTimeEmi,  // the segment's sweep time in the EMI final-scan mode
    SingleSweep,
    PauseSweep,
    BlankTrace1,
    RequestTrace,
    DisableScanTables,  // the UNI-T's EMI scan tables 1 to 10 off
    EnableScanTable1,   // its scan table 1 on, 2 to 10 off
    // Waits and texts.
    Pause,  // 500 ms without dispatching
    Delay,  // `arg` ms without dispatching
    Wait,   // `arg` ms dispatching, ended early by Stop
    Write,  // the command `text`
    // The scan range of the analyzers with a scan mode.
    ScanStart,
    ScanStop,
    ScanStep,  // (stop - start) / SweepPoints + 1 Hz, truncated
    RequestScanTrace,
    // Texts with the segment's values.
    WriteSweepPoints,        // `text` + the analyzer's point count
    WriteStart,              // `text` + the segment's start (remembered as the start)
    WriteStop,               // `text` + the segment's stop (remembered as the stop)
    WriteReferenceLevelEmi,  // `text` + RefLeveldBm - 10 dB in dBuV
    // Blocks.
    FixedWait,                // the segment's sweep time + ModelSweepDelayMs, dispatching
    VbwRule,                  // the 1-3-10 video bandwidth for the segment's RBW, or automatic
    VbwThreeTimesRbw,         // with the VBW box on: automatic off and 3 x RBW
    SweepWaitPolledBeyond6s,  // FixedWait up to 6000 ms of sweep, else "*CLS;*OPC" and a first-character poll
    FinalScanPoll,            // the EMI final scan's first-character poll, limited by the sweep time
    ScanVbw,                  // with the VBW box on: automatic off and 3 x RBW (1000 for 200), else automatic
    ScanOperationComplete,  // "*ESR?" read away, then "*OPC;*ESR?" until bit 0 (message 88 every 1001 polls)
    ReadPointCount,         // query `text`: the reply is the point count (message 84 and `arg` when not)
    SweepTimeReadBack,      // query `text`, then wait that many seconds + [SSA] Measure_Delay
    EsrPoll,                // "*ESR?" until bit 0, with message 88 after every 1001 polls
    EsrPollTimed,           // as EsrPoll, ended with message 89 after the segment's sweep time
    OperationCompleteOrScaledWait,  // "*OPC" and EsrPoll with ENA_OPC, else a wait scaled to the points
    // Reading.
    Read,                     // the reader `reader` (length check `arg`) into the set's raw series
    ReadDbuvForEmiBandwidth,  // as Read with the SSA dBuV reader for an EMI bandwidth, else the dBm one
    ReadTraces,               // each reading of the trace plan: query `text` (trace 1) or `text2` (trace 2)
    ReadTracesDbuvForEmiBandwidth,  // as ReadTraces with the reader of ReadDbuvForEmiBandwidth
    DropTraceReply,  // the reply to a trace request read with `reader` and dropped, Stop or not
    // Real time.
    RealtimeStart,        // the start read back (reply tag `text`); the reading starts there
    RealtimeWindow,       // `text` + the segment's window (GAUS when empty)
    RealtimeAcquisition,  // `text` + the segment's acquisition time (0.035 when empty)
    WriteBandwidth,       // `text` + the segment's RBW
    RealtimeBandSelect,   // `text` + RT_BW, or + "RBW" and the choice for the span and RBW
    RealtimeDetector,
    RealtimeWait,  // RT_AQT x 1000 + 2000 ms, dispatching
    RealtimeRead,  // query `text`, then the reader `reader` from the actual start
    // The receiver's segment over its link (it may ask for the segment once more).
    SegmentOverReceiverLink,
    // Not a step: the number of the step kinds above. A new kind goes above it.
    Count,
};

// How SweepTime scales the segment's sweep time (ms) into the seconds it sends.
enum SweepScale : int {
    kSweepSeconds = 0,        // Sweep / 1000
    kSweepSsaMultiplied = 1,  // Sweep / 1000 x [SSA] SweepMultiply
    kSweepPerPoints = 2,      // Sweep / 1000 / 601 x SweepPoints: given for 601 points
    kSweepPerScanPoint = 3,   // Sweep / 1000 / 600: the dwell of one of a scan's 600 points
};

// The trace plans a step runs in (the plans: measurement/segment_run_context.h, TracePlan).
enum PlanMask : unsigned {
    kPlanSet1OneTrace = 1,
    kPlanSet1TwoTraces = 2,
    kPlanSet2OneTrace = 4,
    kPlanSet2TwoTraces = 8,
    kPlanOneTrace = kPlanSet1OneTrace | kPlanSet2OneTrace,
    kPlanTwoTraces = kPlanSet1TwoTraces | kPlanSet2TwoTraces,
    kEveryPlan = 15,
};

// Step options.
enum StepOption : unsigned {
    kUnlessStopped = 1,    // skipped once Stop was clicked
    kDetectorAtStart = 2,  // ReadTraces: the other set's detector as it was when the rows started
};

struct SequenceStep {
    Step op;
    const char* text = nullptr;
    const char* text2 = nullptr;
    int arg = 0;
    TraceReaderKind reader = TraceReaderKind::Rigol;
    unsigned plans = kEveryPlan;
    unsigned options = 0;
    int pauseMs = 0;  // ReadTraces: the pause between a query and its reading
};

// When a segment gets a second trace that feeds the other set (the trace plan): the other set's
// table holds a segment and its set detector is not empty, and
enum class SecondTraceRule {
    NotQuasiPeak,      // that detector is not "QPEAK" (it is never put on the second trace)
    WithTrace2Option,  // the second-trace option is on (a quasi-peak detector may go on it)
};

// One sequence: the routine it stands for (MeasureSegmentRigolDsa, ...: the name the program's
// documents know it by), its rows and its trace plan's rule.
struct SequencePlan {
    const char* routine = "";
    std::vector<SequenceStep> steps;
    SecondTraceRule secondTrace = SecondTraceRule::NotQuasiPeak;
};

// What a family's choice of a sequence looks at: the identification and the two run modes.
struct SequenceChoice {
    int family = 0;
    int model = 0;           // InstrumentModel (Rigol)
    int siglentSub = 0;      // SiglentSubModel
    int uniTSub = 0;         // UnitSubModel
    int owonSub = 0;         // OwonSubModel
    qint64 firmware = 0;     // FirmwareVersion (Siglent): VersionToInt for sub-model 1, else VersionToInt5
    bool realTime = false;   // Ena_RTSA
    bool twoTraces = false;  // Ena_Trace2
};

// Short forms for the rows: a step without arguments by its name, the others by a function.
namespace rows {

constexpr SequenceStep Do(Step op, unsigned plans = kEveryPlan) {
    return {op, nullptr, nullptr, 0, TraceReaderKind::Rigol, plans};
}

inline constexpr SequenceStep DecimalDot{Step::DecimalDot};
inline constexpr SequenceStep StartFrequency{Step::StartFrequency};
inline constexpr SequenceStep StopFrequency{Step::StopFrequency};
inline constexpr SequenceStep Rbw{Step::Rbw};
inline constexpr SequenceStep RbwVbw{Step::RbwVbw};
inline constexpr SequenceStep RbwEmi{Step::RbwEmi};
inline constexpr SequenceStep RbwSkipping120kHz{Step::RbwSkipping120kHz};
inline constexpr SequenceStep Attenuation{Step::Attenuation};
inline constexpr SequenceStep AttenuationEmi{Step::AttenuationEmi};
inline constexpr SequenceStep Preamp{Step::Preamp};
inline constexpr SequenceStep PreampEmi{Step::PreampEmi};
inline constexpr SequenceStep SweepTimeEmi{Step::SweepTimeEmi};
inline constexpr SequenceStep ContinuousOff{Step::ContinuousOff};
inline constexpr SequenceStep ContinuousOn{Step::ContinuousOn};
inline constexpr SequenceStep SingleSweep{Step::SingleSweep};
inline constexpr SequenceStep PauseSweep{Step::PauseSweep};
inline constexpr SequenceStep BlankTrace1{Step::BlankTrace1};
inline constexpr SequenceStep RequestTrace{Step::RequestTrace};
inline constexpr SequenceStep RequestScanTrace{Step::RequestScanTrace};
inline constexpr SequenceStep DisableScanTables{Step::DisableScanTables};
inline constexpr SequenceStep EnableScanTable1{Step::EnableScanTable1};
inline constexpr SequenceStep Pause{Step::Pause};
inline constexpr SequenceStep FixedWait{Step::FixedWait};
inline constexpr SequenceStep VbwRule{Step::VbwRule};
inline constexpr SequenceStep VbwThreeTimesRbw{Step::VbwThreeTimesRbw};
inline constexpr SequenceStep SweepWaitPolledBeyond6s{Step::SweepWaitPolledBeyond6s};
inline constexpr SequenceStep FinalScanPoll{Step::FinalScanPoll};
inline constexpr SequenceStep ScanStart{Step::ScanStart};
inline constexpr SequenceStep ScanStop{Step::ScanStop};
inline constexpr SequenceStep ScanStep{Step::ScanStep};
inline constexpr SequenceStep ScanVbw{Step::ScanVbw};
inline constexpr SequenceStep ScanOperationComplete{Step::ScanOperationComplete};
inline constexpr SequenceStep EsrPoll{Step::EsrPoll};
inline constexpr SequenceStep EsrPollTimed{Step::EsrPollTimed};
inline constexpr SequenceStep OperationCompleteOrScaledWait{Step::OperationCompleteOrScaledWait};
inline constexpr SequenceStep RealtimeDetector{Step::RealtimeDetector};
inline constexpr SequenceStep RealtimeWait{Step::RealtimeWait};
inline constexpr SequenceStep SegmentOverReceiverLink{Step::SegmentOverReceiverLink};

constexpr SequenceStep Write(const char* text, unsigned plans = kEveryPlan) {
    return {Step::Write, text, nullptr, 0, TraceReaderKind::Rigol, plans};
}
constexpr SequenceStep Delay(int ms, unsigned plans = kEveryPlan) {
    return {Step::Delay, nullptr, nullptr, ms, TraceReaderKind::Rigol, plans};
}
constexpr SequenceStep Wait(int ms) {
    return {Step::Wait, nullptr, nullptr, ms};
}
constexpr SequenceStep SweepTime(SweepScale scale = kSweepSeconds) {
    return {Step::SweepTime, nullptr, nullptr, scale};
}
// The segment's detector on `trace` (0: the main detector).
constexpr SequenceStep Detector(int trace = 0, const char* mode = "notemi") {
    return {Step::Detector, mode, nullptr, trace};
}
constexpr SequenceStep OtherSetDetector(int trace, const char* mode, unsigned plans) {
    return {Step::OtherSetDetector, mode, nullptr, trace, TraceReaderKind::Rigol, plans};
}
constexpr SequenceStep SweepTimeReadBack(const char* query) {
    return {Step::SweepTimeReadBack, query};
}
constexpr SequenceStep Read(TraceReaderKind reader, int lengthCheck = 0) {
    return {Step::Read, nullptr, nullptr, lengthCheck, reader};
}
constexpr SequenceStep ReadDbuvForEmiBandwidth(int lengthCheck) {
    return {Step::ReadDbuvForEmiBandwidth, nullptr, nullptr, lengthCheck};
}
constexpr SequenceStep ReadTraces(const char* trace1Query, const char* trace2Query, TraceReaderKind reader,
                                  int lengthCheck = 0) {
    return {Step::ReadTraces, trace1Query, trace2Query, lengthCheck, reader};
}
// ReadTraces with a pause before each reading and the other set's detector as at the start.
constexpr SequenceStep ReadScanTraces(const char* trace1Query, const char* trace2Query,
                                      TraceReaderKind reader, int pauseMs) {
    return {Step::ReadTraces, trace1Query, trace2Query, 0, reader, kEveryPlan, kDetectorAtStart, pauseMs};
}
constexpr SequenceStep UnlessStopped(SequenceStep step) {
    step.options |= kUnlessStopped;
    return step;
}
constexpr SequenceStep DropTraceReply(TraceReaderKind reader) {
    return {Step::DropTraceReply, nullptr, nullptr, 0, reader};
}
constexpr SequenceStep ReadTracesDbuvForEmiBandwidth(const char* trace1Query, const char* trace2Query,
                                                     int lengthCheck) {
    return {Step::ReadTracesDbuvForEmiBandwidth, trace1Query, trace2Query, lengthCheck};
}
constexpr SequenceStep RealtimeStart(const char* replyTag) {
    return {Step::RealtimeStart, replyTag};
}
constexpr SequenceStep RealtimeWindow(const char* words) {
    return {Step::RealtimeWindow, words};
}
constexpr SequenceStep RealtimeAcquisition(const char* words) {
    return {Step::RealtimeAcquisition, words};
}
constexpr SequenceStep WriteBandwidth(const char* words) {
    return {Step::WriteBandwidth, words};
}
constexpr SequenceStep WriteSweepPoints(const char* words) {
    return {Step::WriteSweepPoints, words};
}
constexpr SequenceStep WriteStart(const char* words) {
    return {Step::WriteStart, words};
}
constexpr SequenceStep WriteStop(const char* words) {
    return {Step::WriteStop, words};
}
constexpr SequenceStep WriteReferenceLevelEmi(const char* words) {
    return {Step::WriteReferenceLevelEmi, words};
}
constexpr SequenceStep ReadPointCount(const char* query, int fallbackPoints) {
    return {Step::ReadPointCount, query, nullptr, fallbackPoints};
}
constexpr SequenceStep RealtimeBandSelect(const char* words) {
    return {Step::RealtimeBandSelect, words};
}
constexpr SequenceStep RealtimeRead(const char* query, TraceReaderKind reader, unsigned options = 0) {
    return {Step::RealtimeRead, query, nullptr, 0, reader, kEveryPlan, options};
}

// The rows of several parts one after another.
std::vector<SequenceStep> Join(std::initializer_list<std::vector<SequenceStep>> parts);

}  // namespace rows

}  // namespace quorvel
