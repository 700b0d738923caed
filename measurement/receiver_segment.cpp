/*
 * Measures one receiver segment over the receiver link and reads its traces into the chart.
 * VoskMeasureSegment runs the whole segment in order: it shows the segment on the receiver screen
 * and sends the frequencies, bandwidth, filter, attenuation, sweep time and detector. It then
 * starts a single sweep and polls the running query until the reply holds "NO", Stop is set or the
 * round limit is passed. After that it asks for the error status and either asks for a repeat or
 * reads the sets. VoskIsRunning, VoskEstimateRunTime and ScreenLines serve the pass around it, and
 * VoskRemeasureLink hands the same link and filter tables to re-measurement.
 */
#include "measurement/receiver_segment.h"

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/frame_tick.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "instruments/instrument_context.h"
#include "instruments/receiver_facts.h"
#include "instruments/receiver_link.h"
#include "measurement/measurement_context.h"
#include "measurement/run_time.h"
#include "platform/chart/chart_model.h"

namespace quorvel {
namespace {

// Wait passed to VoskFilterCommand when the segment's filter is programmed.
constexpr int kFilterWaitMs = 100;
// Pause after the screen lines are shown, before any set-up command is sent.
constexpr quint32 kScreenPauseMs = 1000;
// A segment whose start or stop is above this only gets an "Out of frequency range" screen line;
// it is still measured.
constexpr qint64 kReceiverTopHz = 110000000;
// The reply wait checks tries with <=, so each running query gets up to 101 waits of t2.
constexpr int kReplyTries = 100;
// The run poll leaves on round 501, because rounds is raised before it is compared with this
// limit.
constexpr int kRunRounds = 500;
// The error poll reads up to 6 times: tries runs 1 to 5 with the loop going on, and stops after
// the sixth read.
constexpr int kErrorTries = 5;
// On the third read with nothing received, the error query is sent once more.
constexpr int kErrorResendAt = 3;

QString Num(qint64 v) {
    return QString::number(v);
}

void Line(int colour, const QString& text) {
    MainMessagePanel().AddMessage(colour, text);
}

}  // namespace

VoskSegmentMeasurement::VoskSegmentMeasurement(MeasurementContext& m, VoskReceiverLink& link)
    : m_(m), link_(link) {}

// Any VOSK_MODE outside 1..4 counts as 1, so 0 or 7 both measure in sweep mode.
int VoskSegmentMeasurement::Mode() const {
    const int mode = m_.core.settings.VOSK_MODE;
    return mode >= 1 && mode <= 4 ? mode : 1;
}

// The filter row is found from rbw before the command word is checked. A word other than the four
// known ones sends nothing and returns empty text.
QString VoskSegmentMeasurement::VoskFilterCommand(const QString& command, const QString& rbw, int waitMs) {
    const QString word = command.toUpper();
    const int row = VoskFilterRow(rbw);
    const bool three = word == QLatin1String("SET3DB") || word == QLatin1String("SHOW3DB");
    // VoskFilterRow gives a 1-based row, hence the -1.
    const VoskFilter& f = (three ? VoskFilterTable3dB : VoskFilterTable6dB)[static_cast<size_t>(row - 1)];
    if (word == QLatin1String("SET6DB") || word == QLatin1String("SET3DB")) {
        m_.instruments.commands.SetReceiverFilter(QLatin1String(f.db), QLatin1String(f.dt),
                                                  QLatin1String(f.QPTauR), QLatin1String(f.QPTauF),
                                                  QLatin1String(f.MTau), static_cast<quint32>(waitMs));
        return {};
    }
    if (word == QLatin1String("SHOW6DB") || word == QLatin1String("SHOW3DB")) {
        // The description is built only from the table row's texts, with "s" appended to each time
        // field.
        return QLatin1String(f.db) + QStringLiteral(" DT ") + QLatin1String(f.dt) + QStringLiteral("s MT ") +
               QLatin1String(f.MTau) + QStringLiteral("s QTr ") + QLatin1String(f.QPTauR) +
               QStringLiteral("s QTf ") + QLatin1String(f.QPTauF) + QStringLiteral("s ");
    }
    return {};
}

// The stop is sent first and the reply buffer is cleared before the question, so an earlier reply
// is not read as the answer. "YES" is tested before "NO", so a reply holding both counts as
// running; an empty or other reply gives -1.
int VoskSegmentMeasurement::VoskIsRunning() {
    AnalyzerCommands& c = m_.instruments.commands;
    // Stops a running measurement before it asks.
    c.StopReceiverMeasurement();
    DelayMs(200, true);
    ProcessMessages();
    link_.ClearReceiverReply();
    c.AskReceiverRunning();
    DelayMs(200, true);
    const QString reply = link_.TakeReceiverReply();
    if (reply.contains(QLatin1String("YES"))) return 1;
    if (reply.contains(QLatin1String("NO"))) return 0;
    return -1;
}

// The same estimate in seconds goes to the pass context, the frame's remaining time and both
// labels.
void VoskSegmentMeasurement::VoskEstimateRunTime(int count, SegmentRunContext& ctx) {
    const int seconds =
        VoskEstimateSeconds(Mode(), count, ctx.segments.TotalSweepMs, ctx.segments.SetDetector());
    ctx.passSeconds = seconds;
    m_.core.frame.RemainingSeconds = seconds;
    m_.view->SetEstimatedTimeText(EstimateTimeText(seconds));
    m_.view->SetTimeLeftText(RemainingTimeText(seconds));
}

// The first line is empty unless the range is exceeded. Modes 2 and 4 both show "FFT", and only
// mode 1 adds the sweep line. Sweep is in ms, so 1500 shows as "1.50sec". Any filter other than
// "3dB" shows "6dB".
QStringList VoskSegmentMeasurement::ScreenLines(const SegmentRunContext& ctx) const {
    const Seg& seg = ctx.Segment();
    const int mode = Mode();
    const bool compliance = mode == 4;
    QStringList lines;
    lines << (seg.Start > kReceiverTopHz || seg.Stop > kReceiverTopHz
                  ? QStringLiteral("Out of frequency range")
                  : QString());
    lines << (mode == 1   ? QStringLiteral("Mode: Sweep")
              : mode == 3 ? QStringLiteral("Mode: PAR")
                          : QStringLiteral("Mode: FFT"));
    lines << QStringLiteral("Start: ") + InsertThousandDots(Num(seg.Start)) + QStringLiteral("Hz");
    lines << QStringLiteral("Stop: ") + InsertThousandDots(Num(seg.Stop)) + QStringLiteral("Hz");
    lines << QStringLiteral("BW: ") + seg.bw + QStringLiteral("Hz");
    lines << QStringLiteral("Det: ") + VoskDetectorWord(seg.Det, compliance);
    if (mode == 1)
        lines << QStringLiteral("Sweep: ") + FormatFixed(seg.Sweep / 1000.0, 2) + QStringLiteral("sec");
    lines << QStringLiteral("Flt: ") +
                 (seg.Flt == QLatin1String("3dB") ? QStringLiteral("3dB") : QStringLiteral("6dB"));
    lines << QStringLiteral("Seg: ") + Num(ctx.n) + QLatin1Char('/') + Num(ctx.segments.Count);
    return lines;
}

bool VoskSegmentMeasurement::VoskMeasureSegment(SegmentRunContext& ctx) {
    AnalyzerCommands& c = m_.instruments.commands;
    RunFlags& flags = m_.core.runFlags;
    const Seg seg = ctx.Segment();
    const int n = ctx.n;
    const int count = ctx.segments.Count;
    const int mode = Mode();
    const bool threeDb = seg.Flt == QLatin1String("3dB");
    const bool compliance = mode == 4;
    // The speed mode is clamped to 1..2 to pick a row. times[0] is the delay before each running
    // query; times[1] is the wait per reply try and per error read.
    const auto& times =
        ReceiverSpeedTimes[static_cast<size_t>(std::clamp(link_.ReceiverSpeedMode, 1, 2) - 1)];
    const quint32 t1 = static_cast<quint32>(times[0]);
    const quint32 t2 = static_cast<quint32>(times[1]);
    bool result = true;

    // The estimate is made only on a pass's first segment.
    if (ctx.firstSegmentOfPass) VoskEstimateRunTime(count, ctx);
    link_.ShowReceiverScreenLines(ScreenLines(ctx));
    DelayMs(kScreenPauseMs, true);

    c.SetAnalyzerStartFrequency(Num(seg.Start));
    c.SetAnalyzerStopFrequency(Num(seg.Stop));
    c.SetAnalyzerVbwAuto(QStringLiteral("ON"));
    c.SetReceiverSweepTimeManual();
    c.SetAnalyzerRbw(seg.bw);
    VoskFilterCommand(threeDb ? QStringLiteral("set3db") : QStringLiteral("set6db"), seg.bw, kFilterWaitMs);

    SetDecimalSeparator(QLatin1Char('.'));
    const QString preamp = seg.PreAmp.toUpper();
    // A preamp word maps to a negative attenuation: ON/ON1 to -10, ON2 to -20, ON3 to -30, and OFF
    // to the segment's Att. Any other word sends no attenuation, so the receiver keeps its last
    // one.
    if (preamp == QLatin1String("ON") || preamp == QLatin1String("ON1"))
        c.SetAnalyzerAttenuation(QStringLiteral("-10"));
    else if (preamp == QLatin1String("ON2"))
        c.SetAnalyzerAttenuation(QStringLiteral("-20"));
    else if (preamp == QLatin1String("ON3"))
        c.SetAnalyzerAttenuation(QStringLiteral("-30"));
    else if (preamp == QLatin1String("OFF"))
        c.SetAnalyzerAttenuation(Num(seg.Att));
    // Only sweep mode sends a sweep time, converted from ms to seconds; for example 2500 is sent
    // as "2.5".
    if (mode == 1) (void)c.SetAnalyzerSweepTime(FormatGeneral(seg.Sweep / 1000.0, 15, QLatin1Char('.')));
    c.SetAnalyzerDetector(VoskDetectorWord(seg.Det, compliance), 0, QStringLiteral("notemi"));

    // Stop, then clear, then start, so the run poll below cannot pick up a reply from before this
    // sweep.
    c.StopReceiverMeasurement();
    link_.ClearReceiverReply();
    c.StartAnalyzerSingleSweep();

    QString reply;
    int rounds = 0;
    int progressLine = -1;
    // The panel index of the "Info:" line is kept so that each progress percentage overwrites that
    // line instead of appending.
    if (mode == 1) {
        Line(kMessageBlack, QStringLiteral("Info:"));
        progressLine = MainMessagePanel().MessageCount() - 1;
    }
    // Run poll.
    while (!reply.contains(QLatin1String("NO"))) {
        ProcessMessages();
        if (flags.StopRequested) break;
        DelayMs(t1, true);
        link_.ClearReceiverReply();
        c.AskReceiverRunning();
        int tries = 0;
        // The reply wait ends on Stop too: else Stop could wait for 101 replies.
        do {
            // WaitMs takes the run flags, so Stop cuts each reply wait short.
            WaitMs(t2, true, flags);
            reply = link_.TakeReceiverReply();
            ++tries;
        } while (tries <= kReplyTries && reply.isEmpty() && !flags.StopRequested);
        if (mode == 1) {
            // A percentage below 1 leaves the line as it is. SetMessage returns the index for the
            // next update.
            const int p = ReplyProgressPercent(reply);
            if (p >= 1)
                progressLine = MainMessagePanel().SetMessage(
                    kMessageBlack, progressLine,
                    QStringLiteral("Info: done ") + Num(p) + QStringLiteral("% of segment"));
        }
        // The timeout is only logged. The error poll below still runs and decides the result.
        if (++rounds > kRunRounds) {
            Line(kMessageRed, MessageText(kVoskRunTimeout) + QLatin1Char(' ') + Num(rounds));
            break;
        }
    }
    // Error poll (also after a Stop).
    link_.ClearReceiverReply();
    c.AskReceiverError();
    int tries = 0;
    do {
        // DelayMs here, unlike the run poll, is not cut short by the run flags' Stop.
        DelayMs(t2, true);
        reply = link_.TakeReceiverReply();
        // Every read is logged, including empty ones.
        Line(kMessageBlack, MessageText(kVoskErrorStatus) + QStringLiteral(" = ") + reply.trimmed());
        ++tries;
        if (tries == kErrorResendAt && reply.isEmpty()) c.AskReceiverError();
    } while (tries <= kErrorTries && reply.isEmpty());

    // An error "YES" returns false so that the loop measures the segment once more, without
    // reading. With no error and no Stop the traces are read; after a Stop, true is returned with
    // nothing read.
    if (reply.contains(QLatin1String("YES"))) {
        result = false;
        Line(kMessageRed, MessageText(kVoskRepeatSegment) + QLatin1Char(' ') + Num(n));
    } else if (!flags.StopRequested) {
        ReadSets(ctx, compliance);
    }
    return result;
}

// ChosenSet 2 picks set 2 and any other value set 1. The other set's trace is read only when
// Ena_Trace2 is on and its working table has a detector and at least one row. Before that read the
// detector is switched to that table's detector, over the same segment span. EvaluatePeaks is
// called for the other set only; the peaks are then displayed in every case.
void VoskSegmentMeasurement::ReadSets(const SegmentRunContext& ctx, bool compliance) {
    const Seg seg = ctx.Segment();
    ChartModel& chart = m_.chart;
    const int chosen = m_.state.ChosenSet == 2 ? 2 : 1;
    const int other = chosen == 1 ? 2 : 1;
    auto raw = [&](int set) -> ChartSeries& {
        return chart.Series(set == 1 ? ChartRole::Raw1 : ChartRole::Raw2);
    };
    auto colour = [&](int set) { return set == 1 ? chart.Colours().Raw1 : chart.Colours().Raw2; };

    link_.ReadReceiverTrace(raw(chosen), colour(chosen), seg.Start, seg.Stop);
    const SegTable& otherTable = m_.tables.Working(other);
    if (m_.core.settings.Ena_Trace2 && !otherTable.SetDetector().isEmpty() && otherTable.Count >= 1) {
        m_.instruments.commands.SetAnalyzerDetector(VoskDetectorWord(otherTable.SetDetector(), compliance), 0,
                                                    QStringLiteral("notemi"));
        link_.ReadReceiverTrace(raw(other), colour(other), seg.Start, seg.Stop);
        m_.peaks->EvaluatePeaks(other);
    }
    m_.peaks->DisplayPeaks();
}

}  // namespace quorvel

namespace quorvel {

// Each member forwards unchanged, so re-measurement reads the same reply buffer and filter tables
// as the segment measurement.
QString VoskRemeasureLink::TakeReceiverReply() {
    return link_.TakeReceiverReply();
}

QString VoskRemeasureLink::VoskFilterCommand(const QString& command, const QString& rbw, int waitMs) {
    return segments_.VoskFilterCommand(command, rbw, waitMs);
}

void VoskRemeasureLink::ShowReceiverScreenLines(const QStringList& lines) {
    link_.ShowReceiverScreenLines(lines);
}

}  // namespace quorvel
