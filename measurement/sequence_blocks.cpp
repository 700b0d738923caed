// The blocks the segment sequences share: pauses, sweep times, the VBW rules, the status polls,
// the trace plan's steps and the trace reads.

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/commands_words.h"
#include "instruments/instrument_context.h"
#include "instruments/operation_complete.h"
#include "measurement/measurement_context.h"
#include "measurement/segment_run_context.h"
#include "measurement/segment_sequences.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

// Pause length in milliseconds, used by Pause() and RealtimeActualStart.
constexpr quint32 kPauseMs = 500;
// Sweeps up to this many milliseconds get a fixed wait in SweepWaitPolledBeyond6s; longer ones are
// polled.
constexpr int kRsaFixedWaitUpToMs = 6000;
// Delay before the first status poll of a long sweep.
constexpr quint32 kRsaPollStartMs = 5000;

// Sends one line to the main message panel in the given colour; every block below that reports
// something goes through it.
void Line(int colour, const QString& text) {
    MainMessagePanel().AddMessage(colour, text);
}

}  // namespace

// Sends the text to the analyzer as it stands and reads no reply; callers that expect an answer
// read it themselves afterwards.
void SegmentSequences::Write(const QString& command) {
    m_.instruments.io.WriteAnalyzer(command);
}

void SegmentSequences::Pause() {
    DelayMs(kPauseMs, false);
}

// The seconds are sent in general format with up to 15 significant digits and a dot as decimal
// sign whatever the locale, e.g. 0.0025 goes out as "0.0025". The command's result is dropped.
void SegmentSequences::SweepTime(double seconds) {
    (void)m_.instruments.commands.SetAnalyzerSweepTime(FormatGeneral(seconds, 15, QLatin1Char('.')));
}

void SegmentSequences::SweepTimeEmi(double seconds) {
    (void)m_.instruments.commands.SetAnalyzerSweepTimeEmi(FormatGeneral(seconds, 15, QLatin1Char('.')),
                                                          QStringLiteral("emi"));
}

// Accepts a dot or a comma as decimal sign; any text that does not convert gives the fallback, so
// callers never see a parse failure.
double SegmentSequences::NumberOr(const QString& text, double fallback) {
    double value = 0;
    return TryStrToFloatDotComma(text, value) ? value : fallback;
}

int SegmentSequences::StatusValue(const QString& reply) {
    return StatusTextValue(reply);
}

// When the VBW box is off or the switch overrides it, the analyzer is at most put into auto VBW,
// and only for steps that ask for that. Otherwise VBW auto is switched off and a value derived
// from the RBW is sent. A bandwidth that is no number returns before auto is touched, so the
// analyzer's VBW mode stays as it was.
void SegmentSequences::Vbw(const QString& bw, const VbwStep& step) {
    AnalyzerCommands& c = m_.instruments.commands;
    if (!m_.core.settings.VBWBox || m_.instruments.switches.VbwAutoOverride) {
        if (step.autoWhenOff) c.SetAnalyzerVbwAuto(QStringLiteral("ON"));
        return;
    }
    double rbw = 0;
    if (!TryStrToFloatDotComma(bw, rbw)) {
        Line(kMessageRed, MessageText(sequence_text::kBadBandwidth) +
                              (step.spaceBeforeBandwidth ? QStringLiteral(" ") : QString()) + bw);
        return;
    }
    c.SetAnalyzerVbwAuto(QStringLiteral("OFF"));
    // The 1-3-10 rule has no value above 1 MHz: the VBW is then left as it is, since an empty
    // value is refused by the analyzer.
    const QString vbw = VbwFor(bw, step.scale);
    if (!vbw.isEmpty()) c.SetAnalyzerVbw(vbw);
}

// Only a segment with RBW "120000" and detector "QPEAK", with the setting on, is measured at
// 100000 Hz; any other RBW text is passed through unchanged.
void SegmentSequences::RbwSkipping120kHz(const Seg& s) {
    const bool skip =
        m_.core.settings.Skip120kHz && s.bw == QLatin1String("120000") && s.Det == QLatin1String("QPEAK");
    m_.instruments.commands.SetAnalyzerRbw(skip ? QStringLiteral("100000") : s.bw);
}

// e.g. Sweep 1000 ms and 1201 points give 1000 / 1000 / 601 * 1201 ≈ 1.998 s.
double SegmentSequences::CommonSweepSeconds(const Seg& s) const {
    // The sweep time is given for 601 points; the analyzer's point count scales it.
    return s.Sweep / 1000.0 / 601.0 * m_.instruments.state.SweepPoints;
}

// Waits for the segment's sweep time plus the model's extra delay, clamped by ClampedWaitMs; the
// run flags let the wait end early.
void SegmentSequences::FixedWait(const Seg& s) {
    WaitMs(ClampedWaitMs(static_cast<double>(s.Sweep) + m_.instruments.state.ModelSweepDelayMs), true,
           m_.core.runFlags);
}

// Polls the operation-complete status over a required connection; when called with no argument, as
// RunStep's EsrPoll step does, no limit is set.
void SegmentSequences::EsrPoll(int timedLimit) {
    OperationCompletePoll poll;
    poll.connected = ConnectedTest::Required;
    // A limit below 0 is no limit.
    if (timedLimit >= 0) poll.limit = timedLimit;
    poll.limitMessage = sequence_text::kTimeoutReached;
    poll.stillWaitingMessage = sequence_text::kStillWaiting;
    (void)PollOperationComplete(m_.instruments.io, m_.core.runFlags, poll);
}

// e.g. Sweep 6000 ms gets the fixed wait. Sweep 8000 ms with TimeOutMultiply 2 waits 5 s, clears
// status, arms *OPC and polls with a limit of 16, reading only the first character of each reply
// and reporting a time-out in red.
void SegmentSequences::SweepWaitPolledBeyond6s(const Seg& s) {
    if (s.Sweep <= kRsaFixedWaitUpToMs) {
        FixedWait(s);
        return;
    }
    DelayMs(kRsaPollStartMs, false);
    // *CLS clears the event status left by earlier commands, so the Operation Complete bit seen by
    // the polls comes from this *OPC.
    m_.instruments.io.WriteAnalyzer("*CLS;*OPC");
    OperationCompletePoll poll;
    poll.reading = StatusReading::FirstOnly;
    poll.limit = s.Sweep / 1000.0 * m_.core.settings.TimeOutMultiply;
    poll.limitColour = kMessageRed;
    poll.limitMessage = sequence_text::kTimeoutWaiting;
    (void)PollOperationComplete(m_.instruments.io, m_.core.runFlags, poll);
}

// e.g. Stop 150000 Hz and Sweep 2000 ms give a limit of 2 + 30 = 32; Stop 30 MHz gives 2 + 4 = 6.
// Each reply is read before the poll's delay.
void SegmentSequences::FinalScanPoll(const Seg& s) {
    // The low band's narrow filters take longer than the sweep time says.
    const double extraPolls = s.Stop < 200000 ? 30 : 4;
    OperationCompletePoll poll;
    poll.reading = StatusReading::FirstOnly;
    poll.readBeforeDelay = true;
    poll.limit = s.Sweep / 1000.0 + extraPolls;
    (void)PollOperationComplete(m_.instruments.io, m_.core.runFlags, poll);
}

// With ENA_OPC set, status is cleared and *OPC armed, with a pause after each, and then polled
// with no limit; otherwise a computed wait is used.
void SegmentSequences::OperationCompleteOrScaledWait(const Seg& s) {
    const Settings& st = m_.core.settings;
    if (st.ENA_OPC) {
        Write(QStringLiteral("*CLS"));
        Pause();
        Write(QStringLiteral("*OPC"));
        Pause();
        EsrPoll();
        return;
    }
    // Not a sweep time: a wait for 600-point sweeps scaled to the analyzer's points.
    const InstrumentState& is = m_.instruments.state;
    // e.g. Sweep 1200 ms, 601 points and multiplier 1 give 1202 ms, to which the model's sweep
    // delay is added before clamping.
    const double ms = s.Sweep / 600.0 * is.SweepPoints * st.SSAPLUS_SweepMultiply;
    WaitMs(ClampedWaitMs(static_cast<double>(RoundHalfAway64(ms)) + is.ModelSweepDelayMs), true,
           m_.core.runFlags);
}

// "*OPC;*ESR?" goes out as one query, and each reply is trimmed to its first two characters.
void SegmentSequences::ScanOperationComplete() {
    // The first status after the sweep is read and dropped; then no time-out.
    OperationCompletePoll poll;
    poll.query = "*OPC;*ESR?";
    poll.reading = StatusReading::FirstTwoTrimmed;
    poll.dropFirstAfterMs = 1000;
    poll.stillWaitingMessage = sequence_text::kStillWaiting;
    (void)PollOperationComplete(m_.instruments.io, m_.core.runFlags, poll);
}

// The reply must come over a required connection. A missing reply and one that is not a plain
// integer both log a red message and store the fallback in SweepPoints, which later sweep-time and
// scan-step calculations read.
void SegmentSequences::ReadPointCount(const QString& query, int fallback) {
    InstrumentState& is = m_.instruments.state;
    Write(query);
    // A count never read is no count: the fallback, as for a reply that is no number.
    const InstrumentReply reply = m_.instruments.io.ReadAnalyzer(ConnectedTest::Required);
    const std::optional<int> points =
        reply.Received() ? ParsePlainInt(reply.TextWithoutLineEnds()) : std::nullopt;
    if (points) {
        is.SweepPoints = *points;
    } else {
        Line(kMessageRed, MessageText(sequence_text::kOwonPointsError));
        is.SweepPoints = fallback;
    }
}

// Zero points give a step of 0 instead of a division by zero. Otherwise the span per point plus
// one is truncated, e.g. 0 to 1000 Hz over 3 points gives 333.3 + 1, truncated to 334 Hz.
qint64 SegmentSequences::ScanStepHz(qint64 start, qint64 stop, int points) {
    if (points == 0) return 0;
    return static_cast<qint64>(std::trunc(static_cast<double>(stop - start) / points + 1.0));
}

// Only the first two characters of the reply, trimmed, are converted to a status value.
int SegmentSequences::ScanStatusValue(const QString& reply) {
    return StatusValue(reply.left(2).trimmed());
}

// Reads one trace with the trace reader and shows what it reports: its panel lines in their
// colours and, when boxMessage is non-zero, an error dialog with an OK button that holds the run
// until closed. The result is returned unchanged.
TraceReadResult SegmentSequences::RunReader(TraceReaderKind kind, int lengthFlag, ChartSeries& series,
                                            const QColor& colour, qint64 start, qint64 stop) {
    const TraceReadResult result = m_.traces.Read(kind, series, colour, start, stop, lengthFlag);
    // The reader's lines and box are shown also for a reply that is read only to be dropped.
    for (const MessageLine& line : result.panelLines) Line(line.colour, line.text);
    if (result.boxMessage != 0)
        AppDialogs().MessageDlg(MessageText(result.boxMessage), DialogKind::Error, buttons::kOk);
    return result;
}

// Returns false only when Stop was requested, so callers skip the peak display; a conversion error
// still returns true.
bool SegmentSequences::ReadTrace(TraceReaderKind kind, int lengthFlag, ChartSeries& into,
                                 const QColor& colour, qint64 start, qint64 stop) {
    // Stop came after the trace was asked for: its reply is still read, into a series nobody
    // sees, so that it is not taken for the answer to a later query (the next run's).
    if (m_.core.runFlags.StopRequested) {
        ChartModel discarded;
        (void)RunReader(kind, lengthFlag, discarded.Series(ChartRole::Raw1), colour, start, stop);
        return false;
    }
    const TraceReadResult result = RunReader(kind, lengthFlag, into, colour, start, stop);
    // A value that is no number ends the reading; the points before it stay, the run goes on.
    if (result.conversionError)
        Line(kMessageRed, MessageText(sequence_text::kBadValue) + QLatin1Char(' ') + result.badValueText);
    return true;
}

// Reads and discards one pending trace reply, so the next query's reply is not mixed with it;
// lengthFlag 0 and no colour are passed because nothing is shown.
void SegmentSequences::DropTraceReply(TraceReaderKind kind, const Seg& s) {
    ChartModel discarded;
    (void)RunReader(kind, 0, discarded.Series(ChartRole::Raw1), QColor(), s.Start, s.Stop);
}

// Peaks are shown only when the trace was actually read into the segment's raw series.
void SegmentSequences::ReadAndDisplay(SegmentRunContext& ctx, TraceReaderKind kind, int lengthFlag) {
    const Seg& s = ctx.Segment();
    if (!ReadTrace(kind, lengthFlag, *ctx.raw, ctx.rawColour, s.Start, s.Stop)) return;
    m_.peaks->DisplayPeaks();
}

// The other set of set 1 is set 2; for any other set number it is set 1.
QString SegmentSequences::OtherSetDetector(int set) const {
    return m_.tables.Working(set == 1 ? 2 : 1).SetDetector();
}

// A second trace is planned only when the other set has a detector and at least one segment.
// NotQuasiPeak then also requires that detector not to be "QPEAK", while the other rule requires
// the Ena_Trace2 setting. e.g. set 2, with the other set's detector "PEAK", one segment and
// Ena_Trace2 on, gives kSet2TwoTraces.
int SegmentSequences::TracePlanFor(int set, SecondTraceRule rule) const {
    const SegTable& other = m_.tables.Working(set == 1 ? 2 : 1);
    const QString& detector = other.SetDetector();
    bool second = !detector.isEmpty() && other.Count >= 1;
    if (rule == SecondTraceRule::NotQuasiPeak)
        second = second && detector != QLatin1String("QPEAK");
    else
        second = second && m_.core.settings.Ena_Trace2;
    if (set == 1) return second ? TracePlan::kSet1TwoTraces : TracePlan::kSet1OneTrace;
    return second ? TracePlan::kSet2TwoTraces : TracePlan::kSet2OneTrace;
}

// Runs each reading of the plan in order: logs the segment number and detector, sends the first or
// second query, optionally waits, reads into a series and evaluates peaks for the reading's set.
// Stop is checked before each reading, so a stop between readings leaves the remaining ones
// unread.
void SegmentSequences::TwoTraceReading(SegmentRunContext& ctx, int plan, const char* firstQuery,
                                       const char* secondQuery, TraceReaderKind kind, int lengthFlag,
                                       quint32 delayBeforeRead, const QString* otherDetector) {
    const Seg& s = ctx.Segment();
    for (const TracePlan::Reading& r : TracePlan::Readings(plan)) {
        if (m_.core.runFlags.StopRequested) return;
        // The second trace is labelled with the other set's detector; when the caller passes one,
        // that value is used instead of reading the tables again.
        const QString detector =
            r.secondTrace ? (otherDetector ? *otherDetector : OtherSetDetector(ctx.set)) : s.Det;
        Line(kMessageBlack, MessageText(sequence_text::kReadingSegment) + QLatin1Char(' ') +
                                QString::number(ctx.n) + QLatin1Char(' ') + detector);
        Write(QLatin1String(r.secondTrace ? secondQuery : firstQuery));
        if (delayBeforeRead > 0) DelayMs(delayBeforeRead, false);
        ChartModel& chart = m_.chart;
        ChartSeries* series = ctx.raw;
        QColor colour = ctx.rawColour;
        // The segment's own raw series and colour are used only when the reading belongs to the
        // context's set and that series exists; otherwise the chart's Raw1 or Raw2 series and
        // colour for the reading's set are used.
        if (r.set != ctx.set || !series) {
            series = &chart.Series(r.set == 1 ? ChartRole::Raw1 : ChartRole::Raw2);
            colour = r.set == 1 ? chart.Colours().Raw1 : chart.Colours().Raw2;
        }
        (void)ReadTrace(kind, lengthFlag, *series, colour, s.Start, s.Stop);
        m_.peaks->EvaluatePeaks(r.set);
    }
}

// Asks for the start frequency the analyzer actually took and waits one pause before reading. A
// reply that is no number gives 0. The value is rounded half to even, and any difference from the
// segment's start is logged in red, while the read value is still returned for the trace.
qint64 SegmentSequences::RealtimeActualStart(const Seg& s, const QString& tag) {
    Write(QStringLiteral(":SENS:FREQ:STAR?"));
    DelayMs(kPauseMs, false);
    const InstrumentReply reply = m_.instruments.io.ReadAnalyzer(ConnectedTest::Required);
    // A start never read is no start: the trace keeps the segment's.
    if (!reply.Received()) return s.Start;
    const qint64 actual = RoundHalfEven64(NumberOr(reply.Text(tag).trimmed(), 0));
    if (actual != s.Start) Line(kMessageRed, MessageText(sequence_text::kStartMoved));
    return actual;
}

quint32 SegmentSequences::RealtimeWaitMs(const Seg& s) const {
    // e.g. RT_AQT "0.035" gives 35 ms plus 2000 ms, which is 2035 ms before clamping.
    return ClampedWaitMs(static_cast<double>(RoundHalfEven64(NumberOr(s.RT_AQT, 0) * 1000.0)) + 2000);
}

// The divisors fall from first to last, so span / divisor rises, and choice ends as the number of
// thresholds the rounded RBW exceeds. e.g. span 10 MHz and RBW "30000": 10e6 / 404.761 ≈ 24706 is
// exceeded and 10e6 / 205.938 ≈ 48558 is not, giving 1.
int SegmentSequences::RealtimeRbwChoice(qint64 span, const QString& bw) {
    static constexpr double kDivisors[] = {404.761, 205.938, 101.19, 50.595, 25.298, 12.649};
    const double rbw = static_cast<double>(RoundHalfAway64(NumberOr(bw, 0)));
    int choice = 0;
    for (int k = 0; k < 6; ++k)
        if (rbw > static_cast<double>(span) / kDivisors[k]) choice = k + 1;
    return choice;
}

}  // namespace quorvel
