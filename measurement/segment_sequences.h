#pragma once

// The segment sequences: a family's profile chooses the sequence for a segment
// (instruments/analyzer_profile.h, ChooseSequence) and holds it as rows of steps; Run walks the
// rows (sequence_runner.cpp) with the blocks the sequences share (sequence_blocks.cpp). Also the
// tracking-generator set-up before a pass.

#include <QColor>
#include <QString>
#include <QtGlobal>

#include "instruments/commands_words.h"
#include "instruments/sequence_steps.h"
#include "instruments/trace_readers.h"

namespace quorvel {

struct MeasurementContext;
struct SegmentRunContext;
struct Seg;

class ChartSeries;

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
inline constexpr int kUnknownStep = 410;     // "Error: unknown sequence step, not carried out:"
}  // namespace sequence_text

class SegmentSequences {
  public:
    explicit SegmentSequences(MeasurementContext& m) : m_(m) {}

    // Measures segment ctx.n with the sequence's rows. False only when the receiver asks for the
    // segment once more.
    bool Run(const SequencePlan& plan, SegmentRunContext& ctx);

    // Before a pass: with "Tracking Gen" ticked, the level of Edit5 (an integer; otherwise the
    // source's minimum level, shown in Edit5) clamped to [minimum, 0] dBm, written back, Edit5
    // disabled, and the tracking generator set to it and switched on.
    void SetTrackingGenerator();

    // ---- Shared blocks, public for the tests ----------------------------------------------------
    // The trace plan for the measured set by a sequence's rule for the second trace: 19 (28) when
    // the other set's table holds a segment, its set detector is not empty and the rule allows it
    // (NotQuasiPeak: that detector is not "QPEAK"; WithTrace2Option: Ena_Trace2 is on), else 17 (20).
    int TracePlanFor(int set, SecondTraceRule rule) const;
    // The other set's detector word (the second trace's).
    QString OtherSetDetector(int set) const;
    // The value of a status reply: the number its first two characters write; empty or not a
    // number counts as 0.
    static int StatusValue(const QString& reply);
    // The real-time RBW selection for a span and an RBW text: 1 .. 6, or 0 when no divisor
    // qualifies (nothing is then sent).
    static int RealtimeRbwChoice(qint64 span, const QString& bw);
    // The scan step: Trunc((stop - start) / points + 1) Hz.
    static qint64 ScanStepHz(qint64 start, qint64 stop, int points);
    // The scan poll's status value (also the re-measurement's completion poll): StatusValue of the
    // first two characters with the white space around them removed.
    static int ScanStatusValue(const QString& reply);
    // A text as a number with "." or ","; `fallback` when it is not one.
    static double NumberOr(const QString& text, double fallback);

  private:
    struct Walk;
    // A block by its case, any other step by the setter table of RunSetter; a kind in neither is
    // skipped with red line 410 naming its sequence, row and kind (and stops a debug build).
    void RunStep(const SequenceStep& step, Walk& walk);
    void RunSetter(const SequenceStep& step, const Walk& walk);

    // The pause: 500 ms without dispatching.
    void Pause();
    // The sweep time in seconds as float text.
    void SweepTime(double seconds);
    void SweepTimeEmi(double seconds);
    // How the VBW steps differ: the VBW by `scale` with the VBW box on (automatic off first; no
    // VBW value when the scale gives none);
    // with the box off or the automatic VBW forced, the automatic VBW on when `autoWhenOff`, else
    // nothing. An RBW that is no number gives message 79 (followed by a space when
    // `spaceBeforeBandwidth`, as most steps write it) and nothing is sent.
    struct VbwStep {
        VbwScale scale;
        bool autoWhenOff;
        bool spaceBeforeBandwidth;
    };
    void Vbw(const QString& bw, const VbwStep& step);
    // RBW again, with 100 kHz for a 120 kHz quasi-peak when Skip120kHz asks for it.
    void RbwSkipping120kHz(const Seg& s);
    // The sweep time is given for 601 points; the analyzer's point count scales it.
    double CommonSweepSeconds(const Seg& s) const;
    void FixedWait(const Seg& s);
    // The untimed "*ESR?" poll (message 88 after every 1001 polls); timedLimit >= 0: the poll
    // after that many ends it with message 89, and the segment counts as complete.
    void EsrPoll(int timedLimit = -1);
    // The scan mode's completion: the first status read and dropped, then "*OPC;*ESR?" until the
    // operation-complete bit, without a time-out (message 88 after every 1001 polls).
    void ScanOperationComplete();
    // The analyzer's point count from its reply to `query` into SweepPoints; a reply that is no
    // number gives message 84 and `fallback`.
    void ReadPointCount(const QString& query, int fallback);
    // The RSA's wait for its sweep: the fixed wait up to 6000 ms of sweep, beyond it "*CLS;*OPC"
    // and a first-character status poll (message 85 when it gives up after the sweep time x
    // TimeOutMultiply polls).
    void SweepWaitPolledBeyond6s(const Seg& s);
    // The EMI final scan's first-character status poll, given up after the sweep time in seconds
    // plus 30 polls below 200 kHz, 4 above.
    void FinalScanPoll(const Seg& s);
    // The completion of the newer swept sequences: "*OPC" and the poll with ENA_OPC, else a wait.
    void OperationCompleteOrScaledWait(const Seg& s);
    // The reader of `kind`, whatever the stop flag says, with its panel lines and error box shown.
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
    // Unless stopped, each reading step of the plan: message 86, the query, the reader into the
    // receiving set's raw series, EvaluatePeaks of that set. The line names the other set's
    // detector as `otherDetector` gives it, or as the table holds it now.
    void TwoTraceReading(SegmentRunContext& ctx, int plan, const char* firstQuery, const char* secondQuery,
                         TraceReaderKind kind, int lengthFlag = 0, quint32 delayBeforeRead = 0,
                         const QString* otherDetector = nullptr);
    // Real-time start read-back: the actual start (ties to even), message 87 when it moved.
    qint64 RealtimeActualStart(const Seg& s, const QString& tag);
    // RT_AQT x 1000 (ties to even) + 2000 ms; 0 for an acquisition time that is not a number.
    quint32 RealtimeWaitMs(const Seg& s) const;
    void Write(const QString& command);

    MeasurementContext& m_;
};

}  // namespace quorvel
