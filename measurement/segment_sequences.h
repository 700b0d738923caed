#pragma once

// The segment sequences: which routine measures a segment on the connected analyzer (a pure
// choice over family, model, sub-model, firmware and the two run modes), the routines of every
// family (Rigol, UNI-T, OWON in sequences_families.cpp, Siglent in sequences_siglent.cpp, the
// blocks they share in sequence_blocks.cpp) and the tracking-generator set-up before a pass.

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <vector>

#include "instruments/trace_readers.h"

namespace quorvel {

struct MeasurementContext;
struct SegmentRunContext;
struct Seg;

enum class SegmentSequence {
    None,  // the family has no sequence: the segment passes with its messages only
    RigolDsa,
    RigolDsa1030,
    RigolRsa,
    RigolRsaEmi,
    RigolRsaRealtime,
    Unit,
    UnitTwoTraces,
    Vosk,
    Owon,
    OwonPoints,
    // Siglent (family 2), by sub-model and firmware.
    SsaEarly,
    SsaPolled,
    SsaDbuv,
    SsaDbuvTwoTraces,
    SsaTimeout,
    SsaTimeoutTwoTraces,
    SiglentPolled,
    SiglentPolledPlus,
    SiglentNormal,
    Siglent,
    SiglentTwoTraces,
    SiglentRealtime,
    SiglentRealtimeContinuous,
    // Family 2 with a sub-model and firmware no row names.
    SiglentUnknownFirmware,
};

// What the choice looks at: the identification and the two run-mode options.
struct SequenceChoice {
    int family = 0;
    int model = 0;           // InstrumentModel (Rigol)
    int siglentSub = 0;      // SiglentSubModel
    int unitSub = 0;         // UnitSubModel
    int owonSub = 0;         // OwonSubModel
    qint64 firmware = 0;     // FirmwareVersion (Siglent): VersionToInt for sub-model 1, else VersionToInt5
    bool realTime = false;   // Ena_RTSA
    bool twoTraces = false;  // Ena_Trace2
};

// The sequence for a segment: the family dispatch of the segment loop and the Siglent table.
SegmentSequence SegmentSequenceFor(const SequenceChoice& choice);
// Its routine's name ("MeasureSegmentRigolDsa", "VoskMeasureSegment", ...); empty for None and
// SiglentUnknownFirmware.
QString SegmentSequenceName(SegmentSequence sequence);
// The Siglent rows (they tell the loop that a Siglent sequence ran).
bool IsSiglentSequence(SegmentSequence sequence);

class ChartSeries;
enum class TraceReaderKind;

// Catalogue numbers of the sequences' lines.
namespace sequence_text {
inline constexpr int kBadValue = 73;         // "Error: conversion error" (+ the value)
inline constexpr int kBadBandwidth = 79;     // "Warning: format error bw:"
inline constexpr int kOwonPointsError = 84;  // "Error: Owon read points conversion error"
inline constexpr int kTimeoutWaiting = 85;   // "Info: timeout waiting for data"
inline constexpr int kReadingSegment = 86;   // "Info: reading seg"
inline constexpr int kStartMoved = 87;       // "Warning: Span exceeds RTSA MaxSpan, loosing data"
inline constexpr int kStillWaiting = 88;     // "Info: still waiting for data"
inline constexpr int kTimeoutReached = 89;   // "Info: timeout reached"
}  // namespace sequence_text

// The Siglent orderings are rows of steps (sequences_siglent.cpp).
struct SiglentStep;

class SegmentSequences {
  public:
    explicit SegmentSequences(MeasurementContext& m) : m_(m) {}

    // Measures segment ctx.n with the sequence's routine. False only when the receiver asks for the
    // segment once more.
    bool Run(SegmentSequence sequence, SegmentRunContext& ctx);

    // ---- Rigol, UNI-T, OWON ---------------------------------------------------------------------
    // Rigol DSA705/710, DSA815, DSA832, DSA875: the common shape, the sweep paused after the wait,
    // the block reader, "Displ. Peaks".
    void MeasureSegmentRigolDsa(SegmentRunContext& ctx);
    // DSA1030: 500 ms pauses around the first settings and a second single sweep.
    void MeasureSegmentRigolDsa1030(SegmentRunContext& ctx);
    // RSA swept: a fixed wait up to 6000 ms of sweep, a first-character status poll beyond.
    // Continuous sweep is switched on again at the end, also after Stop.
    void MeasureSegmentRigolRsa(SegmentRunContext& ctx);
    // RSA EMI final scan with the two-trace plan.
    void MeasureSegmentRigolRsaEmi(SegmentRunContext& ctx);
    // RSA real time.
    void MeasureSegmentRigolRsaRealtime(SegmentRunContext& ctx);
    void MeasureSegmentUnit(SegmentRunContext& ctx);
    void MeasureSegmentUnitTwoTraces(SegmentRunContext& ctx);
    void MeasureSegmentOwon(SegmentRunContext& ctx);
    // The 375-point OWON models: the point count is read back and kept in SweepPoints.
    void MeasureSegmentOwonPoints(SegmentRunContext& ctx);

    // ---- Siglent (each returns true) ----------------------------------------------------------
    bool MeasureSegmentSsaEarly(SegmentRunContext& ctx);
    bool MeasureSegmentSsaPolled(SegmentRunContext& ctx);
    bool MeasureSegmentSsaDbuv(SegmentRunContext& ctx);
    bool MeasureSegmentSsaDbuvTwoTraces(SegmentRunContext& ctx);
    bool MeasureSegmentSsaTimeout(SegmentRunContext& ctx);
    bool MeasureSegmentSsaTimeoutTwoTraces(SegmentRunContext& ctx);
    // plus: the SSA3000X Plus form (":SWEep:MODE SWEep" before the sweep time).
    bool MeasureSegmentSiglentPolled(SegmentRunContext& ctx, bool plus = false);
    bool MeasureSegmentSiglentNormal(SegmentRunContext& ctx);
    bool MeasureSegmentSiglent(SegmentRunContext& ctx);
    bool MeasureSegmentSiglentTwoTraces(SegmentRunContext& ctx);
    bool MeasureSegmentSiglentRealtime(SegmentRunContext& ctx);
    bool MeasureSegmentSiglentRealtimeContinuous(SegmentRunContext& ctx);

    // Before a pass: with "Tracking Gen" ticked, the level of Edit5 (an integer; otherwise the
    // source's minimum level, shown in Edit5) clamped to [minimum, 0] dBm, written back, Edit5
    // disabled, and the tracking generator set to it and switched on.
    void SetTrackingGenerator();

    // ---- Shared blocks, public for the tests ----------------------------------------------------
    // The trace plan of the two-trace sequences for the measured set: 19 (28) when the other set's
    // table holds a segment and its set detector is neither empty nor "QPEAK", else 17 (20).
    int TwoTracePlan(int set) const;
    // The other set's detector word (the second trace's).
    QString OtherSetDetector(int set) const;
    // The value of a status reply: the number its first two characters write; empty or not a
    // number counts as 0.
    static int StatusValue(const QString& reply);
    // The real-time RBW selection for a span and an RBW text: 1 .. 6, or 0 when no divisor
    // qualifies (nothing is then sent).
    static int RealtimeRbwChoice(qint64 span, const QString& bw);
    // A text as a number with "." or ","; `fallback` when it is not one.
    static double NumberOr(const QString& text, double fallback);

  private:
    bool RunSiglent(const std::vector<SiglentStep>& steps, SegmentRunContext& ctx);

    // Pause p: 500 ms without dispatching.
    void Pause();
    // The sweep time in seconds as float text; false when not sent.
    void SweepTime(double seconds);
    void SweepTimeEmi(double seconds);
    // The VBW rule of the newer sequences.
    void VbwRule(const QString& bw);
    // The VBW step of the Rigol RSA: 3 x RBW when the box asks for it.
    void RsaVbw(const QString& bw);
    // RBW again, with 100 kHz for a 120 kHz quasi-peak when Skip120kHz asks for it.
    void RsaRbwAgain(const Seg& s);
    // Common shape steps 1 to 3, step 4's sweep time, step 5's wait.
    void CommonSettings(const Seg& s);
    double CommonSweepSeconds(const Seg& s) const;
    void FixedWait(const Seg& s);
    // The untimed "*ESR?" poll (message 88 after every 1001 polls); timedLimit >= 0: the poll
    // after that many ends it with message 89, and the segment counts as complete.
    void EsrPoll(int timedLimit = -1);
    // The completion of the newer swept sequences: "*OPC" and the poll with ENA_OPC, else a wait.
    void SiglentCompletion(const Seg& s);
    // The reader of `kind`, whatever the stop flag says.
    TraceReadResult RunReader(TraceReaderKind kind, int lengthFlag, ChartSeries& series, const QColor& colour,
                              qint64 start, qint64 stop);
    // Reads one trace with `kind` into `series` unless stopped; a value that is no number gives
    // message 73 and the points before it stay. True when a read ran.
    bool ReadTrace(TraceReaderKind kind, int lengthFlag, ChartSeries& series, const QColor& colour,
                   qint64 start, qint64 stop);
    // Reads the trace reply the analyzer holds and drops it, Stop or not: it must not be taken
    // for the answer to a later query.
    void DropTraceReply(TraceReaderKind kind, const Seg& s);
    // Unless stopped: the reader into the set's raw series and "Displ. Peaks".
    void ReadAndDisplay(SegmentRunContext& ctx, TraceReaderKind kind, int lengthFlag = 0);
    // The two-trace steps of the Siglent sequences.
    void TwoTraceDetectors(const SegmentRunContext& ctx, int plan);
    void TwoTraceStart(int plan);
    // Unless stopped, each reading step of the plan: message 86, the query, the reader into the
    // receiving set's raw series, EvaluatePeaks of that set. query(second) gives the query text.
    void TwoTraceReading(SegmentRunContext& ctx, int plan, const char* firstQuery, const char* secondQuery,
                         TraceReaderKind kind, int lengthFlag = 0, quint32 delayBeforeRead = 0);
    // The trace display steps of the RSA EMI and UNI-T two-trace sequences (detectors in "emi").
    void EmiTraceDisplay(const SegmentRunContext& ctx, int plan);
    // Real-time start read-back: the actual start (ties to even), message 87 when it moved.
    qint64 RealtimeActualStart(const Seg& s, const QString& tag);
    // RT_AQT x 1000 (ties to even) + 2000 ms; 0 for an acquisition time that is not a number.
    quint32 RealtimeWaitMs(const Seg& s) const;
    void Write(const QString& command);

    MeasurementContext& m_;
};

}  // namespace quorvel
