#include "measurement/segment_loop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/core_context.h"
#include "core/decimal_separator.h"
#include "core/frame_tick.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_script.h"
#include "core/utils_waits.h"
#include "instruments/analyzer_profile.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/run_time.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

// Catalogue numbers of the loops' lines and boxes.
constexpr int kNoDeviceBox = 9;          // "No device selected"
constexpr int kNoSegmentsBox = 10;       // "No project or segfile loaded, segcount:"
constexpr int kTooManySegmentsBox = 11;  // "Seg Count>>:"
constexpr int kUnknownFirmwareBox = 12;  // "Unknown dsa firmware:"
constexpr int kListIndexError = 90;      // "Error: CLB Index error"
constexpr int kPausedAt = 91;            // "Info: measurement pause at seg"
constexpr int kPausedAndStopped = 92;    // "Info: measurement paused & stopped"
constexpr int kStopped = 93;             // "Info: measurement stopped"
constexpr int kStartSegment = 94;        // "Info: start seg"
constexpr int kWaitingForData = 95;      // "waiting for data"
constexpr int kSegmentDone = 96;         // "Info: measurement done  seg"
constexpr int kRemeasureStart = 97;      // "Info: autostart remeasurement set"
constexpr int kRemeasureDone = 98;       // "Info: autostart remeasurement done set"
constexpr int kFpcSegmentDone = 99;      // "Info: measurement done"
constexpr int kNoDeviceLine = 109;       // "Error: no device selected"
constexpr int kReceiverNotReady = 363;   // "Error: vosk not ready"
constexpr int kReceiverWaiting = 364;    // "Info: waiting for vosk ready"
constexpr int kReceiverReady = 365;      // "Info: vosk ready"

constexpr int kReceiverReadyRounds = 40;

void Line(int colour, const QString& text) {
    MainMessagePanel().AddMessage(colour, text);
}

void ErrorBox(const QString& text) {
    AppDialogs().MessageDlg(text, DialogKind::Error, buttons::kOk);
}

QString Num(qint64 v) {
    return QString::number(v);
}

}  // namespace

namespace TracePlan {
std::vector<Reading> Readings(int plan) {
    std::vector<Reading> steps;
    if ((plan & 0x11) == 0x11) steps.push_back({false, 1});
    if ((plan & 0x12) == 0x12) steps.push_back({true, 2});
    if ((plan & 0x14) == 0x14) steps.push_back({false, 2});
    if ((plan & 0x18) == 0x18) steps.push_back({true, 1});
    return steps;
}
}  // namespace TracePlan

SetBundle SegmentLoop::Bundle(int set) {
    ChartModel& chart = m_.chart;
    const bool one = set == 1;
    SetBundle b;
    b.set = one ? 1 : 2;
    b.table = &m_.tables.Working(b.set);
    b.raw = &chart.Series(one ? ChartRole::Raw1 : ChartRole::Raw2);
    b.rawColour = one ? chart.Colours().Raw1 : chart.Colours().Raw2;
    b.checkList = &m_.CheckList(b.set);
    b.corrected = &chart.Series(one ? ChartRole::Set1 : ChartRole::Set2);
    return b;
}

bool SegmentLoop::LinkUp(bool receiverCounts) const {
    const InstrumentSessions& s = m_.instruments.sessions;
    return s.AnalyzerConnected || (receiverCounts && s.ReceiverConnected);
}

// The start both loops share: without a link a box and the idle buttons; with one the running
// buttons, a fresh pass count, and no Stop or Pause left over from before the run.
bool SegmentLoop::StartLoop(bool receiverCounts) {
    RunView& view = *m_.view;
    if (!LinkUp(receiverCounts)) {
        ErrorBox(MessageText(kNoDeviceBox));
        view.SetPlayEnabled(true);
        view.SetStopEnabled(false);
        view.SetPauseEnabled(false);
        return false;
    }
    view.SetPlayEnabled(false);
    view.SetStopEnabled(true);
    view.SetPauseEnabled(true);
    m_.state.PassCounter = 0;
    m_.core.runFlags.StopRequested = false;
    m_.core.runFlags.PauseRequested = false;
    return true;
}

void SegmentLoop::ClearSeries(const SetBundle& b, bool corrected) {
    const Settings& s = m_.core.settings;
    if (s.Keep_Old_Segments || m_.core.runFlags.MaxHoldOn) return;
    ChartModel& chart = m_.chart;
    if (!s.Ena_Trace2) {
        // Before the first pass both of the set's traces go; before each pass its raw trace.
        if (corrected) b.corrected->Clear();
        b.raw->Clear();
        return;
    }
    // With a second trace both sets receive points.
    if (corrected) {
        chart.Series(ChartRole::Set1).Clear();
        chart.Series(ChartRole::Set2).Clear();
    } else {
        chart.Series(ChartRole::Raw1).Clear();
        chart.Series(ChartRole::Raw2).Clear();
    }
}

void SegmentLoop::ShowPassEstimate(int seconds, int count, const SegTable& table) {
    RunView& view = *m_.view;
    m_.core.frame.RemainingSeconds = seconds;
    view.SetEstimatedTimeText(EstimateTimeText(seconds));
    view.SetTimeLeftText(RemainingTimeText(seconds));
    const int lastSweep = count >= 1 ? table.At(std::min(count, kMaxSegments)).Sweep : 0;
    // The bar counts sweep time; where that does not fit its int it counts segments, one step each.
    const qint64 total = static_cast<qint64>(count) * lastSweep;
    if (total <= std::numeric_limits<int>::max())
        view.ResetProgress(static_cast<int>(total), lastSweep);
    else
        view.ResetProgress(count, 1);
}

bool SegmentLoop::CheckCount(int count) {
    if (count < 1) {
        ErrorBox(MessageText(kNoSegmentsBox) + Num(count));
        // An empty pass dispatches no events, so with "S" ticked the box came back after every
        // OK and Stop could never be clicked: this pass is the last.
        EndRepeat();
    } else if (count > kMaxSegments) {
        ErrorBox(MessageText(kTooManySegmentsBox) + Num(count));
        return false;
    }
    return true;
}

void SegmentLoop::EndRepeat() {
    if (!m_.core.runFlags.RepeatRun) return;
    m_.core.runFlags.RepeatRun = false;
    m_.view->SetRepeatTicked(false);
}

void SegmentLoop::EndForLostLink() {
    // Without a link a repeated pass would start again at once without dispatching anything, and
    // Stop could never be clicked: the repeat ends here, with a line saying why. A single pass
    // just ends; the user's "S" is left alone.
    if (m_.core.runFlags.RepeatRun) {
        Line(kMessageRed, MessageText(kNoDeviceLine));
        EndRepeat();
    }
    m_.view->SetPlayEnabled(true);
    m_.view->SetStopEnabled(false);
}

void SegmentLoop::CountPass() {
    ++m_.state.PassCounter;
    m_.view->SetPassCounterText(Num(m_.state.PassCounter));
}

bool SegmentLoop::PauseOrStop(int n) {
    RunFlags& flags = m_.core.runFlags;
    RunView& view = *m_.view;
    if (flags.PauseRequested) {
        Line(kMessageBlack, MessageText(kPausedAt) + QLatin1Char(' ') + Num(n));
        view.SetProjectGridEnabled(true);
        view.SetPlayEnabled(true);
        view.SetStopEnabled(true);
        // Play (resume) and Stop arrive inside these pumping slices.
        while (flags.PauseRequested) {
            DelayMs(kPauseSliceMs, true);
            if (flags.StopRequested) {
                Line(kMessageBlack, MessageText(kPausedAndStopped));
                view.SetProjectGridEnabled(true);
                view.SetPlayEnabled(true);
                view.SetStopEnabled(true);
                break;
            }
        }
    }
    if (flags.StopRequested) {
        Line(kMessageBlue, MessageText(kStopped));
        view.SetProjectGridEnabled(true);
        view.SetPlayEnabled(true);
        view.SetStopEnabled(true);
        m_.peaks->SetMeasureEntriesEnabled(true);
        return true;
    }
    return false;
}

void SegmentLoop::SendRelayScript(const QString& script) {
    InstrumentContext& in = m_.instruments;
    if (!in.sessions.RelayConnected) return;
    QStringList items;
    SplitScriptItems(script, items);
    for (const QString& item : items) {
        const QByteArray bytes = ScriptItemText(item);
        if (!bytes.isEmpty()) in.io.WriteSerialDevice(bytes);
        const int pause = ScriptItemDelay(item);
        if (pause >= 1 && pause <= 9999) DelayMs(static_cast<quint32>(pause), false);
    }
}

void SegmentLoop::AfterSegment(const QString& doneLine, int n, int count, const Seg& seg) {
    m_.view->RepaintChart();
    m_.view->StepProgress();
    Line(kMessageBlue, doneLine);
    m_.run.MailRunAlert(n, count);
    if (m_.core.settings.Beep) m_.beeper->Beep(2000, 300);
    SendRelayScript(seg.SCPI_B);
}

void SegmentLoop::Remeasure(int set, int colour) {
    RunView& view = *m_.view;
    const bool noDrift = view.RemeasureNoDriftTicked();
    const bool drift = view.RemeasureDriftTicked();
    if (!(noDrift || drift) || m_.core.runFlags.StopRequested) return;
    Settings& s = m_.core.settings;
    for (int box : {1, 2}) {
        if (!s.Remeasure_All_Peaks) {
            m_.peaks->SetSelectBoxTicked(box, true);
            continue;
        }
        // Every peak for this selection; the user's count comes back afterwards.
        const int chosen = s.MaxPeaks;
        s.MaxPeaks = 21;
        m_.peaks->SetSelectBoxTicked(box, true);
        s.MaxPeaks = chosen;
    }
    Line(colour, MessageText(kRemeasureStart) + QLatin1Char(' ') + Num(set));
    if (noDrift) m_.peaks->MeasureIgnoreDrift();
    if (drift) m_.peaks->MeasureConsiderDrift();
    Line(colour, MessageText(kRemeasureDone) + QLatin1Char(' ') + Num(set));
}

void SegmentLoop::EndOfPass() {
    m_.run.MailRunAlert(0, 0);
    if (m_.core.settings.Beep) {
        m_.beeper->Beep(1000, 300);
        m_.beeper->Beep(2000, 300);
    }
}

void SegmentLoop::RunSegmentLoop(const SetBundle& b) {
    CoreContext& core = m_.core;
    InstrumentContext& in = m_.instruments;
    RunFlags& flags = core.runFlags;
    RunView& view = *m_.view;
    const Settings& s = core.settings;

    SegmentRunContext ctx;
    ctx.set = b.set;
    ctx.segments = *b.table;
    ctx.raw = b.raw;
    ctx.rawColour = b.rawColour;

    if (!StartLoop(true)) return;
    ClearSeries(b, true);

    for (;;) {
        m_.peaks->ClearPeakList(b.set);
        view.RepaintChart();
        const int count = ctx.segments.Count;
        if (!CheckCount(count)) return;

        int estimate = RoundHalfAway(static_cast<double>(ctx.segments.TotalSweepMs) / 1000.0);
        if (core.state.ReceiverEdition) {
            estimate =
                s.VOSK_MODE == 1 ? RoundHalfAway(ctx.segments.TotalSweepMs / 1000.0 * 1.3) : count * 11;
        }
        ctx.passSeconds = estimate;
        ShowPassEstimate(estimate, count, ctx.segments);

        if (!LinkUp(true)) {
            EndForLostLink();
            return;
        }
        ClearSeries(b, false);
        CountPass();

        AnalyzerCommands& c = in.commands;
        c.PresetAnalyzer(s.Ena_RTSA     ? QStringLiteral("RTSA")
                         : s.Ena_Trace2 ? QStringLiteral("EMI")
                                        : QStringLiteral("SA"));
        if (core.state.ReceiverEdition) {
            for (int rounds = 1;; ++rounds) {
                DelayMs(500, true);
                if (rounds > kReceiverReadyRounds) {
                    Line(kMessageRed, MessageText(kReceiverNotReady));
                    break;
                }
                const int running = m_.receiver->VoskIsRunning();
                if (running == 1) Line(kMessageBlack, MessageText(kReceiverWaiting));
                if (running == 0) {
                    Line(kMessageBlack, MessageText(kReceiverReady));
                    break;
                }
            }
        }
        c.InitAnalyzerMeasurement(0);
        if (const quint32 settle = in.state.modelTraits.setUpSettleMs) DelayMs(settle, false);
        m_.sequences.SetTrackingGenerator();

        ctx.firstSegmentOfPass = true;
        // Until a sequence ran in this pass, or the unknown firmware was reported once.
        bool sequenceRan = false;
        const int walked = std::min(count, kMaxSegments);
        for (int n = 1; n <= walked; ++n) {
            ProcessMessages();
            if (!b.checkList->HasItem(n)) {
                Line(kMessageRed, MessageText(kListIndexError));
                break;
            }
            if (!b.checkList->Ticked(n)) continue;
            if (PauseOrStop(n)) break;
            Line(kMessageBlack, MessageText(kStartSegment) + QLatin1Char(' ') + Num(n) +
                                    QStringLiteral(" / ") + Num(count) + QLatin1Char(' ') +
                                    MessageText(kWaitingForData));
            ctx.n = n;
            const Seg seg = ctx.Segment();
            SendRelayScript(seg.SCPI_A);

            const InstrumentState& is = in.state;
            const SequencePlan* sequence = ChooseSequence(ChoiceFor(is, s.Ena_RTSA, s.Ena_Trace2));
            // A receiver segment that reports an error is measured once more, only once.
            if (sequence && !m_.sequences.Run(*sequence, ctx)) m_.sequences.Run(*sequence, ctx);
            if (ProfileFor(is).unknownFirmwareBox) {
                if (sequence) sequenceRan = true;
                if (!sequenceRan) {
                    ErrorBox(MessageText(kUnknownFirmwareBox) + Num(is.FirmwareVersion) + QLatin1Char(' '));
                    sequenceRan = true;
                }
            }
            AfterSegment(
                MessageText(kSegmentDone) + QLatin1Char(' ') + Num(n) + QStringLiteral(" / ") + Num(count), n,
                count, seg);
            ctx.firstSegmentOfPass = false;
        }

        Remeasure(b.set, kMessageBlack);
        EndOfPass();
        if (flags.RepeatRun) continue;
        view.SetPlayEnabled(true);
        view.SetStopEnabled(false);
        return;
    }
}

void SegmentLoop::RunSegmentLoopFpc(const SetBundle& b) {
    CoreContext& core = m_.core;
    InstrumentContext& in = m_.instruments;
    RunFlags& flags = core.runFlags;
    RunView& view = *m_.view;
    const Settings& s = core.settings;
    AnalyzerCommands& c = in.commands;

    SegmentRunContext ctx;
    ctx.set = b.set;
    ctx.segments = *b.table;
    ctx.raw = b.raw;
    ctx.rawColour = b.rawColour;
    const SegTable& copy = ctx.segments;
    if (!StartLoop(false)) return;
    b.corrected->Clear();

    for (;;) {
        m_.peaks->ClearPeakList(b.set);
        view.RepaintChart();
        const int count = copy.Count;
        if (!CheckCount(count)) return;
        const int estimate = m_.run.EstimateMeasureTime(copy, QStringLiteral("emi_scan"));
        ShowPassEstimate(estimate, count, copy);

        if (!LinkUp(false)) {
            EndForLostLink();
            return;
        }
        if (!s.Keep_Old_Segments && !flags.MaxHoldOn) b.raw->Clear();
        CountPass();

        c.PresetAnalyzer(QString());
        c.InitAnalyzerMeasurement(0);
        c.SetAnalyzerScanMode();
        WaitMs(3000, false, flags);
        c.SetAnalyzerAsciiFormat();
        int ticked = 0;

        const int walked = std::min(count, kMaxSegments);
        for (int n = 1; n <= walked; ++n) {
            ProcessMessages();
            if (!b.checkList->Ticked(n)) continue;
            ++ticked;
            if (PauseOrStop(n)) break;
            ctx.n = n;
            const Seg seg = ctx.Segment();
            // In this loop the script goes out before the start line.
            SendRelayScript(seg.SCPI_A);
            Line(kMessageBlack, MessageText(kStartSegment) + QLatin1Char(' ') + Num(n) +
                                    QStringLiteral(" / ") + Num(count) + QLatin1Char(' ') +
                                    MessageText(kWaitingForData));

            // The segment's steps in the analyzer's scan mode, its traces read unless stopped.
            if (const SequencePlan* steps = ProfileFor(in.state).scanSegment) m_.sequences.Run(*steps, ctx);

            // Progress, mail, beep, the script after.
            AfterSegment(MessageText(kFpcSegmentDone) + QLatin1Char(' ') + Num(ticked) +
                             QStringLiteral(" / ") + Num(count),
                         n, count, seg);
        }

        Remeasure(b.set, kMessageBlue);
        EndOfPass();
        if (flags.RepeatRun) continue;
        view.SetPlayEnabled(true);
        view.SetStopEnabled(false);
        return;
    }
}

}  // namespace quorvel
