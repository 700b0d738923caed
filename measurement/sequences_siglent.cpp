// The Siglent segment sequences: twelve orderings of the same steps, written as rows.

#include "measurement/segment_run_context.h"
#include "measurement/segment_sequences.h"

namespace quorvel {

namespace {

using namespace rows;
using K = TraceReaderKind;

// Single writes shared by several plans: kDbuvUnit switches the power unit to dBuV in the four SSA
// dBuV and timeout plans, always just before Preamp; kSweepMode goes into every swept Siglent
// plan; kSweepNormal only into SweptRows and the two-trace Siglent plan.
const SequenceStep kDbuvUnit = Write(":UNIT:POW DBUV");
const SequenceStep kSweepMode = Write(":SWEep:MODE SWEep");
const SequenceStep kSweepNormal = Write(":SWEep:SPE NORM");

// The two-trace steps: the detectors of both traces (trace 2 blank without a second trace) and
// the start of both.
const std::vector<SequenceStep> kTwoTraceDetectors = {
    Detector(1),
    Write(":TRAC1:MODE VIEW"),
    OtherSetDetector(2, "notemi", kPlanTwoTraces),
    Write(":TRAC2:MODE VIEW", kPlanTwoTraces),
    Write(":TRAC2:MODE BLAN", kPlanOneTrace),
};
// Puts trace 1, and trace 2 only under kPlanTwoTraces, into write mode and then starts one
// immediate sweep; each two-trace plan has this in place of SingleSweep, right before its
// completion wait (EsrPoll or Completion).
const std::vector<SequenceStep> kTwoTraceStart = {
    Write(":TRAC1:MODE WRIT"),
    Write(":TRAC2:MODE WRIT", kPlanTwoTraces),
    Write(":INIT:IMM"),
};

// Sweeps twice: a first SingleSweep with the multiplied sweep time, then Rbw and StopFrequency are
// written again, Delay(2000) passes, and a second SingleSweep runs before the sweep time is read
// back from the analyzer and the sweep is paused for the trace read.
const SequencePlan kSsaEarly{
    "MeasureSegmentSsaEarly",
    {StartFrequency, StopFrequency, Rbw, DecimalDot, Attenuation, Preamp, Detector(), ContinuousOff,
     SweepTime(kSweepSsaMultiplied), SingleSweep, Rbw, StopFrequency, Delay(2000), SingleSweep,
     SweepTimeReadBack(":SENS:SWE:TIME?"), PauseSweep, RequestTrace, Read(K::SiglentSsaDbm, 1)}};

// Blanks trace 1 first and puts a Pause after most settings; the end of the sweep is found by
// EsrPoll rather than a fixed delay.
const SequencePlan kSsaPolled{"MeasureSegmentSsaPolled", {BlankTrace1,   StartFrequency,
                                                          Pause,         StopFrequency,
                                                          Pause,         Rbw,
                                                          Pause,         DecimalDot,
                                                          Attenuation,   Pause,
                                                          Preamp,        Pause,
                                                          Detector(),    Pause,
                                                          ContinuousOff, SweepTime(),
                                                          Pause,         RbwVbw,
                                                          Pause,         StopFrequency,
                                                          Pause,         SingleSweep,
                                                          Pause,         EsrPoll,
                                                          RequestTrace,  Read(K::SiglentSsaDbm, 1)}};

// The polled order with the dBuV unit added, SweepTime written both before and after RbwVbw, and
// the trace read by ReadByRbw(1) instead of a fixed reader kind.
const SequencePlan kSsaDbuv{"MeasureSegmentSsaDbuv",
                            {BlankTrace1, StartFrequency, Pause,       StopFrequency, Pause,         Rbw,
                             Pause,       DecimalDot,     Attenuation, Pause,         kDbuvUnit,     Preamp,
                             Pause,       Detector(),     Pause,       ContinuousOff, SweepTime(),   Pause,
                             RbwVbw,      Pause,          SweepTime(), Pause,         StopFrequency, Pause,
                             SingleSweep, Pause,          EsrPoll,     RequestTrace,  ReadByRbw(1)}};

// Blanks both traces before any setting, sets both detectors through kTwoTraceDetectors and reads
// the two traces with separate :TRAC:DATA? queries, so no RequestTrace step is needed.
const SequencePlan kSsaDbuvTwoTraces{
    "MeasureSegmentSsaDbuvTwoTraces",
    Join({{Write(":TRAC1:MODE BLAN"), Write(":TRAC2:MODE BLAN"), StartFrequency, Pause, StopFrequency, Pause,
           Rbw, Pause, DecimalDot, Attenuation, Pause, kDbuvUnit, Preamp, Pause},
          kTwoTraceDetectors,
          {ContinuousOff, SweepTime(), Pause, RbwVbw, Pause, SweepTime(), Pause, StopFrequency, Pause},
          kTwoTraceStart,
          {EsrPoll, ReadTracesByRbw(":TRAC:DATA? 1", ":TRAC:DATA? 2", 1)}})};

// Matches kSsaDbuv step for step except for three points: the explicit sweep-mode write before the
// first SweepTime, EsrPollTimed in place of EsrPoll, and a fixed SiglentSsaDbuv reader in place of
// ReadByRbw.
const SequencePlan kSsaTimeout{"MeasureSegmentSsaTimeout",
                               {BlankTrace1,
                                StartFrequency,
                                Pause,
                                StopFrequency,
                                Pause,
                                Rbw,
                                Pause,
                                DecimalDot,
                                Attenuation,
                                Pause,
                                kDbuvUnit,
                                Preamp,
                                Pause,
                                Detector(),
                                Pause,
                                ContinuousOff,
                                Write(":SENS:SWE:MODE SWE"),
                                SweepTime(),
                                Pause,
                                RbwVbw,
                                Pause,
                                SweepTime(),
                                Pause,
                                StopFrequency,
                                Pause,
                                SingleSweep,
                                Pause,
                                EsrPollTimed,
                                RequestTrace,
                                Read(K::SiglentSsaDbuv)}};

// Writes the sweep time three times, with the sweep-mode write between the first two; unlike
// kSsaTimeout it waits with the plain EsrPoll and reads both traces with the fixed SiglentSsaDbuv
// kind.
const SequencePlan kSsaTimeoutTwoTraces{
    "MeasureSegmentSsaTimeoutTwoTraces",
    Join({{Write(":TRAC1:MODE BLAN"), Write(":TRAC2:MODE BLAN"), StartFrequency, Pause, StopFrequency, Pause,
           Rbw, Pause, DecimalDot, Attenuation, Pause, kDbuvUnit, Preamp, Pause},
          kTwoTraceDetectors,
          {ContinuousOff, SweepTime(), Pause, Write(":SENS:SWE:MODE SWE"), SweepTime(), Pause, RbwVbw, Pause,
           SweepTime(), Pause, StopFrequency, Pause},
          kTwoTraceStart,
          {EsrPoll, ReadTraces(":TRAC:DATA? 1", ":TRAC:DATA? 2", K::SiglentSsaDbuv)}})};

// No pauses; Rbw is written twice, the second time followed by VbwRule, and *OPC is written after
// the single sweep so that EsrPoll has a completion to wait for.
const SequencePlan kSiglentPolled{"MeasureSegmentSiglentPolled",
                                  {StartFrequency, StopFrequency, Rbw, DecimalDot, Attenuation, Preamp,
                                   Detector(), ContinuousOff, SweepTime(), kSweepMode, Rbw, VbwRule,
                                   SingleSweep, Write("*OPC"), EsrPoll, RequestTrace, Read(K::SiglentDbm)}};

// Identical to kSiglentPolled except that the sweep mode is written before the sweep time instead
// of after it.
const SequencePlan kSiglentPolledPlus{
    "MeasureSegmentSiglentPolledPlus",
    {StartFrequency, StopFrequency, Rbw, DecimalDot, Attenuation, Preamp, Detector(), ContinuousOff,
     kSweepMode, SweepTime(), Rbw, VbwRule, SingleSweep, Write("*OPC"), EsrPoll, RequestTrace,
     Read(K::SiglentDbm)}};

// Shared body of kSiglentNormal and kSiglent, which differ only in the reader kind; continuous
// mode is switched off late, just before the single sweep, and the end of the sweep is awaited by
// Completion. No unit is written here, so the reader kind alone decides how the trace values are
// taken.
std::vector<SequenceStep> SweptRows(K reader) {
    return {StartFrequency, StopFrequency, Rbw,         DecimalDot,   Attenuation, Preamp,
            Detector(),     kSweepMode,    SweepTime(), kSweepNormal, Rbw,         VbwRule,
            ContinuousOff,  SingleSweep,   Completion,  RequestTrace, Read(reader)};
}
// dBm reader for the normal plan, dBuV reader for kSiglent, both over the same steps.
const SequencePlan kSiglentNormal{"MeasureSegmentSiglentNormal", SweptRows(K::SiglentDbm)};
const SequencePlan kSiglent{"MeasureSegmentSiglent", SweptRows(K::SiglentDbuv)};

// The SweptRows order with kTwoTraceDetectors in place of Detector() and kTwoTraceStart in place
// of SingleSweep; both traces are read by their own queries.
const SequencePlan kSiglentTwoTraces{
    "MeasureSegmentSiglentTwoTraces",
    Join({{StartFrequency, StopFrequency, Rbw, DecimalDot, Attenuation, Preamp},
          kTwoTraceDetectors,
          {kSweepMode, SweepTime(), kSweepNormal, Rbw, VbwRule, ContinuousOff},
          kTwoTraceStart,
          {Completion, ReadTraces(":TRAC:DATA? 1", ":TRAC:DATA? 2", K::SiglentDbuv)}})};

// The real-time window: filter type, acquisition time, RBW.
const std::vector<SequenceStep> kRealtimeWindow = {
    RealtimeWindow(":SENS:FILT:TYPE "), RealtimeAcquisition(":SENS:ACQ:TIME "), WriteBandwidth(":BWID:RES ")};

// Sets no sweep time, VBW or swept RBW; after RealtimeStart the window steps write filter type,
// acquisition time and RBW, and RealtimeWait precedes the trace 1 read, which carries
// kUnlessStopped. ContinuousOn comes last, so the analyzer runs on once the trace has been read.
const SequencePlan kSiglentRealtime{
    "MeasureSegmentSiglentRealtime",
    Join({{StartFrequency, StopFrequency, RealtimeStart("")},
          kRealtimeWindow,
          {DecimalDot, Preamp, Attenuation, RealtimeDetector, ContinuousOff, SingleSweep, RealtimeWait,
           RealtimeRead(":TRAC1:DATA? TRACE1", K::SiglentRealtime, kUnlessStopped), ContinuousOn}})};

// Switched back to continuous at once; the trace is read from the running analyzer.
const SequencePlan kSiglentRealtimeContinuous{
    "MeasureSegmentSiglentRealtimeContinuous",
    Join({{StartFrequency, StopFrequency, RealtimeStart("")},
          kRealtimeWindow,
          {DecimalDot, Preamp, Attenuation, RealtimeDetector, ContinuousOff, SingleSweep, ContinuousOn,
           RealtimeWait, Wait(2000),
           RealtimeRead(":TRAC1:DATA? TRACE1", K::SiglentRealtime, kUnlessStopped)}})};

}  // namespace

// Each entry point runs one fixed plan against the caller's context and returns Run's result
// unchanged.
bool SegmentSequences::MeasureSegmentSsaEarly(SegmentRunContext& ctx) {
    return Run(kSsaEarly, ctx);
}
bool SegmentSequences::MeasureSegmentSsaPolled(SegmentRunContext& ctx) {
    return Run(kSsaPolled, ctx);
}
bool SegmentSequences::MeasureSegmentSsaDbuv(SegmentRunContext& ctx) {
    return Run(kSsaDbuv, ctx);
}
bool SegmentSequences::MeasureSegmentSsaDbuvTwoTraces(SegmentRunContext& ctx) {
    return Run(kSsaDbuvTwoTraces, ctx);
}
bool SegmentSequences::MeasureSegmentSsaTimeout(SegmentRunContext& ctx) {
    return Run(kSsaTimeout, ctx);
}
bool SegmentSequences::MeasureSegmentSsaTimeoutTwoTraces(SegmentRunContext& ctx) {
    return Run(kSsaTimeoutTwoTraces, ctx);
}
// plus picks the plan that writes the sweep mode before the sweep time; both otherwise send the
// same steps.
bool SegmentSequences::MeasureSegmentSiglentPolled(SegmentRunContext& ctx, bool plus) {
    return Run(plus ? kSiglentPolledPlus : kSiglentPolled, ctx);
}
bool SegmentSequences::MeasureSegmentSiglentNormal(SegmentRunContext& ctx) {
    return Run(kSiglentNormal, ctx);
}
bool SegmentSequences::MeasureSegmentSiglent(SegmentRunContext& ctx) {
    return Run(kSiglent, ctx);
}
bool SegmentSequences::MeasureSegmentSiglentTwoTraces(SegmentRunContext& ctx) {
    return Run(kSiglentTwoTraces, ctx);
}
bool SegmentSequences::MeasureSegmentSiglentRealtime(SegmentRunContext& ctx) {
    return Run(kSiglentRealtime, ctx);
}
bool SegmentSequences::MeasureSegmentSiglentRealtimeContinuous(SegmentRunContext& ctx) {
    return Run(kSiglentRealtimeContinuous, ctx);
}

}  // namespace quorvel
