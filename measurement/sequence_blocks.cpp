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
#include "measurement/measurement_context.h"
#include "measurement/segment_run_context.h"
#include "measurement/segment_sequences.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

constexpr quint32 kPauseMs = 500;
constexpr int kRsaFixedWaitUpToMs = 6000;
constexpr quint32 kRsaPollStartMs = 5000;
constexpr quint32 kPollDelayMs = 1000;
constexpr int kUntimedPollLine = 1000;  // message 88 after every 1001 polls

void Line(int colour, const QString& text) {
    MainMessagePanel().AddMessage(colour, text);
}

quint32 NonNegative(qint64 ms) {
    return static_cast<quint32>(std::clamp<qint64>(ms, 0, 0xFFFFFFFFLL));
}

// The first character of a status reply; empty when none came (a status of 0: asked again).
QString FirstCharOf(const InstrumentReply& reply) {
    return reply.Received() ? QString::fromLatin1(reply.bytes.left(1)) : QString();
}

}  // namespace

void SegmentSequences::Write(const QString& command) {
    m_.instruments.io.WriteAnalyzer(command);
}

void SegmentSequences::Pause() {
    DelayMs(kPauseMs, false);
}

void SegmentSequences::SweepTime(double seconds) {
    (void)m_.instruments.commands.SetAnalyzerSweepTime(FormatGeneral(seconds, 15, QLatin1Char('.')));
}

void SegmentSequences::SweepTimeEmi(double seconds) {
    (void)m_.instruments.commands.SetAnalyzerSweepTimeEmi(FormatGeneral(seconds, 15, QLatin1Char('.')),
                                                          QStringLiteral("emi"));
}

double SegmentSequences::NumberOr(const QString& text, double fallback) {
    double value = 0;
    return TryStrToFloatDotComma(text, value) ? value : fallback;
}

int SegmentSequences::StatusValue(const QString& reply) {
    // An analyzer that answers something else than a number is asked again.
    const std::optional<int> value = ParsePlainInt(reply.left(2));
    return value.value_or(0);
}

void SegmentSequences::VbwRule(const QString& bw) {
    AnalyzerCommands& c = m_.instruments.commands;
    if (!m_.core.settings.VBWBox || m_.instruments.switches.VbwAutoOverride) {
        c.SetAnalyzerVbwAuto(QStringLiteral("ON"));
        return;
    }
    double rbw = 0;
    if (!TryStrToFloatDotComma(bw, rbw)) {
        Line(kMessageRed, MessageText(sequence_text::kBadBandwidth) + QLatin1Char(' ') + bw);
        return;
    }
    QString vbw;
    VbwForRbw(bw, vbw);
    c.SetAnalyzerVbwAuto(QStringLiteral("OFF"));
    c.SetAnalyzerVbw(vbw);
}

void SegmentSequences::RsaVbw(const QString& bw) {
    if (!m_.core.settings.VBWBox || m_.instruments.switches.VbwAutoOverride) return;
    AnalyzerCommands& c = m_.instruments.commands;
    double rbw = 0;
    if (!TryStrToFloatDotComma(bw, rbw)) {
        Line(kMessageRed, MessageText(sequence_text::kBadBandwidth) + QLatin1Char(' ') + bw);
        return;
    }
    c.SetAnalyzerVbwAuto(QStringLiteral("OFF"));
    c.SetAnalyzerVbw(FormatGeneral(3 * rbw, 15, QLatin1Char('.')));
}

void SegmentSequences::RsaRbwAgain(const Seg& s) {
    const bool skip =
        m_.core.settings.Skip120kHz && s.bw == QLatin1String("120000") && s.Det == QLatin1String("QPEAK");
    m_.instruments.commands.SetAnalyzerRbw(skip ? QStringLiteral("100000") : s.bw);
}

double SegmentSequences::CommonSweepSeconds(const Seg& s) const {
    // The sweep time is given for 601 points; the analyzer's point count scales it.
    return s.Sweep / 1000.0 / 601.0 * m_.instruments.state.SweepPoints;
}

void SegmentSequences::FixedWait(const Seg& s) {
    WaitMs(
        NonNegative(RoundHalfAway64(static_cast<double>(s.Sweep) + m_.instruments.state.ModelSweepDelayMs)),
        true, m_.core.runFlags);
}

void SegmentSequences::EsrPoll(int timedLimit) {
    const RunFlags& flags = m_.core.runFlags;
    InstrumentIo& io = m_.instruments.io;
    int polls = 0;
    for (;;) {
        ProcessMessages();
        if (flags.StopRequested) return;
        io.WriteAnalyzer("*ESR?");
        DelayMs(kPollDelayMs, false);
        // A poll that got no reply is no status: the operation is not complete yet.
        const InstrumentReply reply = io.ReadAnalyzer(ConnectedTest::Required);
        const int status = reply.Received() ? StatusValue(reply.Text()) : 0;
        ++polls;
        if (timedLimit >= 0) {
            if (polls > timedLimit) {
                Line(kMessageBlack, MessageText(sequence_text::kTimeoutReached));
                return;
            }
        } else if (polls > kUntimedPollLine) {
            Line(kMessageBlack, MessageText(sequence_text::kStillWaiting));
            polls = 0;
        }
        if (status & 1) return;
    }
}

void SegmentSequences::RsaSweepWait(const Seg& s) {
    if (s.Sweep <= kRsaFixedWaitUpToMs) {
        FixedWait(s);
        return;
    }
    const RunFlags& flags = m_.core.runFlags;
    InstrumentIo& io = m_.instruments.io;
    DelayMs(kRsaPollStartMs, false);
    int polls = 0;
    io.WriteAnalyzer("*CLS;*OPC");
    const double limit = s.Sweep / 1000.0 * m_.core.settings.TimeOutMultiply;
    for (;;) {
        ProcessMessages();
        if (flags.StopRequested) break;
        io.WriteAnalyzer("*ESR?");
        DelayMs(kPollDelayMs, false);
        QString reply = FirstCharOf(io.ReadAnalyzer(ConnectedTest::Skipped));
        ++polls;
        if (polls > limit) {
            reply = QStringLiteral("1");
            Line(kMessageRed, MessageText(sequence_text::kTimeoutWaiting));
        }
        if (StatusValue(reply) & 1) break;
    }
}

void SegmentSequences::FinalScanPoll(const Seg& s) {
    const RunFlags& flags = m_.core.runFlags;
    InstrumentIo& io = m_.instruments.io;
    // The low band's narrow filters take longer than the sweep time says.
    const double extraPolls = s.Stop < 200000 ? 30 : 4;
    int polls = 0;
    const double limit = s.Sweep / 1000.0 + extraPolls;
    for (;;) {
        ProcessMessages();
        if (flags.StopRequested) break;
        io.WriteAnalyzer("*ESR?");
        QString reply = FirstCharOf(io.ReadAnalyzer(ConnectedTest::Skipped));
        DelayMs(kPollDelayMs, false);
        ++polls;
        if (polls > limit) reply = QStringLiteral("1");
        if (StatusValue(reply) & 1) break;
    }
}

void SegmentSequences::SiglentCompletion(const Seg& s) {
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
    const double ms = s.Sweep / 600.0 * is.SweepPoints * st.SSAPLUS_SweepMultiply;
    WaitMs(NonNegative(RoundHalfAway64(ms) + is.ModelSweepDelayMs), true, m_.core.runFlags);
}

void SegmentSequences::ScanVbw(const QString& bw) {
    AnalyzerCommands& c = m_.instruments.commands;
    if (!m_.core.settings.VBWBox || m_.instruments.switches.VbwAutoOverride) {
        c.SetAnalyzerVbwAuto(QStringLiteral("ON"));
        return;
    }
    double rbw = 0;
    if (!TryStrToFloatDotComma(bw, rbw)) {
        Line(kMessageRed, MessageText(sequence_text::kBadBandwidth) + bw);
        return;
    }
    c.SetAnalyzerVbwAuto(QStringLiteral("OFF"));
    c.SetAnalyzerVbw(bw == QLatin1String("200") ? QStringLiteral("1000")
                                                : FormatGeneral(3 * rbw, 15, QLatin1Char('.')));
}

void SegmentSequences::ScanPoll() {
    const RunFlags& flags = m_.core.runFlags;
    InstrumentIo& io = m_.instruments.io;
    // The first status after the sweep is read and dropped.
    io.WriteAnalyzer("*ESR?");
    DelayMs(kPollDelayMs, false);
    (void)io.ReadAnalyzer(ConnectedTest::Skipped);
    // Until the operation-complete bit: no time-out, a line after every 1001 polls.
    int polls = 0;
    for (;;) {
        ProcessMessages();
        if (flags.StopRequested) break;
        io.WriteAnalyzer("*OPC;*ESR?");
        DelayMs(kPollDelayMs, false);
        const InstrumentReply reply = io.ReadAnalyzer(ConnectedTest::Skipped);
        const int status = reply.Received() ? ScanStatusValue(reply.Text()) : 0;
        if (++polls > kUntimedPollLine) {
            Line(kMessageBlack, MessageText(sequence_text::kStillWaiting));
            polls = 0;
        }
        if (status & 1) break;
    }
}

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

qint64 SegmentSequences::ScanStepHz(qint64 start, qint64 stop, int points) {
    if (points == 0) return 0;
    return static_cast<qint64>(std::trunc(static_cast<double>(stop - start) / points + 1.0));
}

int SegmentSequences::ScanStatusValue(const QString& reply) {
    return StatusValue(reply.left(2).trimmed());
}

TraceReadResult SegmentSequences::RunReader(TraceReaderKind kind, int lengthFlag, ChartSeries& series,
                                            const QColor& colour, qint64 start, qint64 stop) {
    const TraceReadResult result = m_.traces.Read(kind, series, colour, start, stop, lengthFlag);
    // The reader's lines and box are shown also for a reply that is read only to be dropped.
    for (const MessageLine& line : result.panelLines) Line(line.colour, line.text);
    if (result.boxMessage != 0)
        AppDialogs().MessageDlg(MessageText(result.boxMessage), DialogKind::Error, buttons::kOk);
    return result;
}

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

void SegmentSequences::DropTraceReply(TraceReaderKind kind, const Seg& s) {
    ChartModel discarded;
    (void)RunReader(kind, 0, discarded.Series(ChartRole::Raw1), QColor(), s.Start, s.Stop);
}

void SegmentSequences::ReadAndDisplay(SegmentRunContext& ctx, TraceReaderKind kind, int lengthFlag) {
    const Seg& s = ctx.Segment();
    if (!ReadTrace(kind, lengthFlag, *ctx.raw, ctx.rawColour, s.Start, s.Stop)) return;
    m_.peaks->DisplayPeaks();
}

QString SegmentSequences::OtherSetDetector(int set) const {
    return m_.tables.Working(set == 1 ? 2 : 1).SetDetector();
}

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

void SegmentSequences::TwoTraceReading(SegmentRunContext& ctx, int plan, const char* firstQuery,
                                       const char* secondQuery, TraceReaderKind kind, int lengthFlag,
                                       quint32 delayBeforeRead, const QString* otherDetector) {
    const Seg& s = ctx.Segment();
    for (const TracePlan::Reading& r : TracePlan::Readings(plan)) {
        if (m_.core.runFlags.StopRequested) return;
        const QString detector =
            r.secondTrace ? (otherDetector ? *otherDetector : OtherSetDetector(ctx.set)) : s.Det;
        Line(kMessageBlack, MessageText(sequence_text::kReadingSegment) + QLatin1Char(' ') +
                                QString::number(ctx.n) + QLatin1Char(' ') + detector);
        Write(QLatin1String(r.secondTrace ? secondQuery : firstQuery));
        if (delayBeforeRead > 0) DelayMs(delayBeforeRead, false);
        ChartModel& chart = m_.chart;
        ChartSeries* series = ctx.raw;
        QColor colour = ctx.rawColour;
        if (r.set != ctx.set || !series) {
            series = &chart.Series(r.set == 1 ? ChartRole::Raw1 : ChartRole::Raw2);
            colour = r.set == 1 ? chart.Colours().Raw1 : chart.Colours().Raw2;
        }
        (void)ReadTrace(kind, lengthFlag, *series, colour, s.Start, s.Stop);
        m_.peaks->EvaluatePeaks(r.set);
    }
}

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
    return NonNegative(RoundHalfEven64(NumberOr(s.RT_AQT, 0) * 1000.0) + 2000);
}

int SegmentSequences::RealtimeRbwChoice(qint64 span, const QString& bw) {
    static constexpr double kDivisors[] = {404.761, 205.938, 101.19, 50.595, 25.298, 12.649};
    const double rbw = static_cast<double>(RoundHalfAway64(NumberOr(bw, 0)));
    int choice = 0;
    for (int k = 0; k < 6; ++k)
        if (rbw > static_cast<double>(span) / kDivisors[k]) choice = k + 1;
    return choice;
}

}  // namespace quorvel
