#include "measurement/run_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <exception>

#include "core/core_context.h"
#include "core/event_log.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/settings_files.h"
#include "core/utils_waits.h"
#include "datafiles/editor_state.h"
#include "instruments/analyzer_profile.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/project_grid_rows.h"
#include "measurement/run_time.h"
#include "platform/dialogs/dialogs.h"
#include "platform/widgets/value_list_model.h"

namespace quorvel {

namespace {

constexpr int kEditorOpenBox = 13;        // "Please close Setup menue before measurement"
constexpr int kNoDeviceBox = 14;          // "No device selected or device not supported"
constexpr int kRealTimeUnsupported = 15;  // "RealTime measurement is not supported by this device"
constexpr int kDisableRealTime = 16;      // "Please disable RealTimeMode in Setup/Options menu"
constexpr int kMeasurementSet = 70;       // "Info: measurement set"
constexpr int kPlay = 108;                // "Info: play"
constexpr int kNoDeviceLine = 109;        // "Error: no device selected"
constexpr int kBothSetsWithTwoTraces = 110;
constexpr int kIgnoringBothSets = 111;
constexpr int kNoRealtimeSet1 = 112;
constexpr int kNoRealtimeSet2 = 113;
constexpr int kWaitingToStop = 129;  // "Info: measurement waiting to stop"
// "Error: this analyzer is identified but not measured (no segment sequence reads it):"
constexpr int kAnalyzerNotMeasured = 415;
constexpr int kWaitingForPause = 154;  // "Info: measurement waiting for pause"

constexpr int kChartImageWidth = 800;
constexpr int kChartImageHeight = 300;

void Line(int colour, const QString& text) {
    MainMessagePanel().AddMessage(colour, text);
}

QString Khz(qint64 hz) {
    return QString::number(RoundHalfAway64(static_cast<double>(hz) / 1000.0));
}

}  // namespace

const std::vector<int>& ProjectFileRows() {
    static const std::vector<int> rows = [] {
        // The rows as the grid is built, so that translated keys do not matter.
        ValueListModel grid;
        FillProjectGrid(grid, FilePickLists{});
        std::vector<int> found;
        for (const char* key :
             {"Limit1", "Limit2", "Cable Cor", "Lisn/Att Cor", "Amp Cor", "Ant Cor", "Seg-Set1 Sweep",
              "Seg-Set2 Sweep", "Seg-Set1 RealTime", "Seg-Set2 RealTime", "Report"})
            found.push_back(grid.FindRow(QString::fromLatin1(key)));
        return found;
    }();
    return rows;
}

void LockProjectGrid(ValueListModel& grid, bool unlock, bool fileDialog) {
    const EditStyle style = !unlock      ? EditStyle::Simple
                            : fileDialog ? EditStyle::Ellipsis
                                         : EditStyle::PickList;
    for (int row : ProjectFileRows()) grid.SetStyle(row, style);
}

void RunController::Play(bool shiftDown) {
    CoreContext& core = m_.core;
    InstrumentContext& in = m_.instruments;
    RunFlags& flags = core.runFlags;
    RunView& view = *m_.view;
    Settings& s = core.settings;

    // 1. EMC mode only.
    if (core.state.AppMode != 1) return;
    // 2. Shift+Play switches the mode and measures nothing.
    if (shiftDown) {
        const bool cycled = core.state.ReceiverEdition ? CycleVoskMode(true) : CycleRunMode(true);
        if (cycled) return;
    }
    // 3. Real time and a second trace exclude each other.
    if (s.Ena_RTSA && s.Ena_Trace2) {
        m_.segmentOps.ApplySecondTrace(false);
        view.ShowRunModes();
    }
    // 4.
    if (m_.editor.EditorOpen) {
        AppDialogs().MessageDlg(MessageText(kEditorOpenBox), DialogKind::Error, buttons::kOk);
        return;
    }
    // 5. The window during a run.
    view.SetRunBoxesEnabled(false);
    view.SetSetChoiceEnabled(false);
    // No edit reaches the rows while a run reads them: a margin changed mid-run would mix two
    // margins in one result. The loop enables the grid at a pause, at Stop and at the end.
    view.SetProjectGridEnabled(false);
    LockProjectGrid(false);
    in.commandMemory.LastAnalyzerSettings = dsa_setting{};
    view.SetStopEnabled(true);
    view.SetPlayEnabled(false);
    m_.peaks->SetSelectBoxTicked(1, false);
    m_.peaks->SetSelectBoxTicked(2, false);
    m_.peaks->SetMeasureEntriesEnabled(false);
    view.SetRunMenusEnabled(false);
    Line(kMessageBlue,
         MessageText(kPlay) + QLatin1Char(' ') + LongTimeText(QLocale::system(), QTime::currentTime()));

    // 6. A click during a run: it resumes a paused run (whose loop waits further down the stack)
    // and starts nothing. Outside a run a left-over Pause does not swallow the click.
    if (flags.RunActive) {
        if (flags.PauseRequested) {
            flags.PauseRequested = false;
            view.SetPauseEnabled(true);
        }
        return;
    }

    // 7. A usable link.
    const InstrumentSessions& sessions = in.sessions;
    const bool identified = AnalyzerIdentified(in.state);
    // Asked once: an identified analyzer that no segment sequence reads is told below.
    const SegmentLoopKind loop = SegmentLoopFor(in.state, s.Ena_RTSA, s.Ena_Trace2);
    if (!(identified && (sessions.AnalyzerConnected || sessions.ReceiverConnected))) {
        Line(kMessageRed, MessageText(kNoDeviceLine));
        AppDialogs().MessageDlg(MessageText(kNoDeviceBox), DialogKind::Error, buttons::kOk);
        // Nothing can be measured: going on to "Run both sets" would show the box again and
        // switch the chosen set with nothing measured.
        RestoreWindow(true);
        view.SetProjectGridEnabled(true);
        LockProjectGrid(true);
        return;
    }
    // 8. Real time on an analyzer without it.
    if (identified && s.Ena_RTSA && !in.state.RealTimeCapable) {
        AppDialogs().MessageDlg(
            MessageText(kRealTimeUnsupported) + QStringLiteral("\r\n") + MessageText(kDisableRealTime),
            DialogKind::Error, buttons::kOk);
        RestoreWindow(true);
        view.SetProjectGridEnabled(true);
        LockProjectGrid(true);
        return;
    }
    // 9.
    if (flags.RunBothSets && s.Ena_Trace2) {
        flags.RunBothSets = false;
        view.SetRunBothSetsTicked(false);
        Line(kMessageRed, MessageText(kBothSetsWithTwoTraces));
        Line(kMessageRed, MessageText(kIgnoringBothSets));
    }
    // 10. The real-time switch left the sweep table in place.
    const int chosen = m_.state.ChosenSet;
    if (s.Ena_RTSA) {
        if (chosen == 1 && m_.tables.Set1RtSegments.Count == 0)
            Line(kMessageRed, MessageText(kNoRealtimeSet1));
        if (chosen == 2 && m_.tables.Set2RtSegments.Count == 0)
            Line(kMessageRed, MessageText(kNoRealtimeSet2));
    }
    // 11. The loop.
    const SetBundle bundle = m_.loop.Bundle(chosen);
    const bool zeroSpan = view.ZeroSpanTicked();
    flags.RunActive = true;
    try {
        switch (loop) {
            case SegmentLoopKind::Sequences: {
                const SegTable& table = *bundle.table;
                if (table.Count >= 1 && table.Count <= kMaxSegments)
                    Line(kMessageBlack, MessageText(kMeasurementSet) + QLatin1Char(' ') +
                                            QString::number(chosen) + QLatin1Char(' ') +
                                            Khz(table.At(1).Start) + QStringLiteral("kHz -> ") +
                                            Khz(table.At(table.Count).Stop) + QStringLiteral("kHz"));
                if (!zeroSpan) m_.loop.RunSegmentLoop(bundle);
                break;
            }
            case SegmentLoopKind::Scan:
                if (!zeroSpan) m_.loop.RunSegmentLoopFpc(bundle);
                break;
            case SegmentLoopKind::None: {
                // Identified, but no segment sequence reads this model: said, or Play would pass
                // the segments with "measurement done" and draw nothing. Named as the status bar
                // names it.
                QString name = in.state.AnalyzerModelText.trimmed();
                if (name.isEmpty() && ProfileFor(in.state).panelText)
                    name = QString::fromLatin1(ProfileFor(in.state).panelText).trimmed();
                if (name.isEmpty()) name = QString::number(in.state.InstrumentFamily);
                Line(kMessageRed, MessageText(kAnalyzerNotMeasured) + QLatin1Char(' ') + name);
                break;
            }
        }
    } catch (const std::exception& error) {
        // Nothing may leave the click handler; the window is restored below.
        Line(kMessageRed,
             MessageText(kRunFailedMessage) + QLatin1Char(' ') + QString::fromLocal8Bit(error.what()));
    }
    flags.RunActive = false;

    // 12. End of the run.
    view.SetProjectGridEnabled(true);
    view.SetPlayEnabled(true);
    view.SetStopEnabled(false);
    view.SetPauseEnabled(false);
    m_.peaks->SetMeasureEntriesEnabled(true);
    view.SetRunMenusEnabled(true);
    const bool stopped = flags.StopRequested;
    flags.StopRequested = false;
    flags.PauseRequested = false;  // a Pause after the last segment's pause check
    LockProjectGrid(true);

    // 13. The other set, by a nested Play; not after the user stopped the first one.
    if (flags.RunBothSets && !stopped) {
        ChooseOtherSet();
        flags.RunBothSets = false;
        Play(false);
        flags.RunBothSets = view.RunBothSetsTicked();
    }
    // 14.
    view.SetRunBoxesEnabled(true);
    view.SetSetChoiceEnabled(true);
}

void RunController::RestoreWindow(bool runBoxes) {
    RunView& view = *m_.view;
    view.SetPlayEnabled(true);
    view.SetStopEnabled(false);
    view.SetPauseEnabled(false);
    view.SetRunBoxesEnabled(runBoxes);
    view.SetSetChoiceEnabled(true);
    m_.peaks->SetMeasureEntriesEnabled(true);
    view.SetRunMenusEnabled(true);
}

void RunController::ChooseOtherSet() {
    const int other = m_.state.ChosenSet == 1 ? 2 : 1;
    // The radio buttons' own handlers run (SetChosen among them).
    m_.view->ShowChosenSet(other);
    if (m_.state.ChosenSet != other) SetChosen(other);
}

void RunController::Stop() {
    RunView& view = *m_.view;
    RunFlags& flags = m_.core.runFlags;
    view.SetStopEnabled(false);
    view.SetPauseEnabled(false);
    view.SetPlayEnabled(false);
    m_.core.frame.RemainingSeconds = 0;
    flags.StopRequested = true;
    flags.RepeatRun = false;
    view.SetRepeatTicked(false);
    Line(kMessageBlack, MessageText(kWaitingToStop));
    flags.PauseRequested = false;
    view.SetRunMenusEnabled(true);
}

void RunController::Pause() {
    RunView& view = *m_.view;
    Line(kMessageBlack, MessageText(kWaitingForPause));
    view.SetPlayEnabled(true);
    view.SetStopEnabled(true);
    view.SetPauseEnabled(false);
    m_.core.runFlags.PauseRequested = true;
}

void RunController::RepeatBoxClicked(bool ticked) {
    RunFlags& flags = m_.core.runFlags;
    flags.RepeatRun = ticked;
    if (ticked) {
        m_.view->SetRunBothSetsTicked(false);
        flags.RunBothSets = false;
    }
}

void RunController::MaxHoldBoxClicked(bool ticked) {
    m_.core.runFlags.MaxHoldOn = ticked;
}

void RunController::RunBothSetsClicked(bool ticked) {
    RunFlags& flags = m_.core.runFlags;
    flags.RunBothSets = ticked;
    if (ticked) {
        m_.view->SetRepeatTicked(false);
        flags.RepeatRun = false;
    }
}

void RunController::SetChosen(int set) {
    m_.state.ChosenSet = set == 2 ? 2 : 1;
    UpdateEstimatedTime();
}

bool RunController::CycleRunMode(bool shiftDown) {
    if (!shiftDown) return false;
    CoreContext& core = m_.core;
    Settings& s = core.settings;
    core.state.PlayMode = (core.state.PlayMode + 1) % 3;
    const bool twoTraces = core.state.PlayMode == 1;
    const bool realTime = core.state.PlayMode == 2;
    // As the Options window's boxes: a box's handler runs only when its state changes.
    if (s.Ena_Trace2 != twoTraces) m_.segmentOps.ApplySecondTrace(twoTraces);
    if (s.Ena_RTSA != realTime) m_.segmentOps.ApplyRealTimeMode(realTime, true);
    m_.view->ShowRunModes();
    SaveAllOptions(core);
    return true;
}

bool RunController::CycleVoskMode(bool shiftDown) {
    if (!shiftDown) return false;
    CoreContext& core = m_.core;
    static constexpr int kModes[4] = {1, 3, 2, 4};  // "Sweep", "Parallel Sweep", "FFT Pre...", "FFT Full..."
    m_.state.VoskModeCounter = (m_.state.VoskModeCounter + 1) % 4;
    core.settings.VOSK_MODE = kModes[m_.state.VoskModeCounter];
    m_.segmentOps.UpdatePlayButtonHint();
    m_.view->ShowRunModes();
    SaveAllOptions(core);
    return true;
}

void RunController::LockProjectGrid(bool unlock) {
    if (ValueListModel* grid = m_.view->ProjectGrid())
        quorvel::LockProjectGrid(*grid, unlock, m_.core.settings.Ena_FileDialog);
}

int RunController::EstimateMeasureTime(const SegTable& table, const QString& mode) {
    const InstrumentState& is = m_.instruments.state;
    const int seconds = EstimateMeasureSeconds(table, mode, ProfileFor(is).emiEstimateFactor, is.SweepPoints);
    const bool fits = table.Count >= 1 && table.Count <= kMaxSegments;
    m_.view->SetEstimatedTimeText(fits ? EstimateTimeText(seconds) : QString());
    return seconds;
}

void RunController::UpdateEstimatedTime() {
    const SegTable& table = m_.tables.Working(m_.state.ChosenSet);
    const bool zeroSpan = m_.view->ZeroSpanTicked();
    const AnalyzerProfile& profile = ProfileFor(m_.instruments.state);
    if (const char* mode = zeroSpan ? profile.estimateZeroSpan : profile.estimateSweep)
        EstimateMeasureTime(table, QLatin1String(mode));
}

void RunController::MailRunAlert(int segment, int count) {
    const MailAlertBoxes boxes = m_.mail->AlertBoxes();
    if (!boxes.mailOn) return;
    const bool perSegment = count > 0;
    const QString subject = perSegment ? QStringLiteral("QUORVEL segment ") + QString::number(segment) +
                                             QStringLiteral(" of ") + QString::number(count) +
                                             QStringLiteral(" done")
                                       : QStringLiteral("QUORVEL all segments done");
    const bool chart = perSegment ? boxes.segmentChart : boxes.endChart;
    const bool info = perSegment ? boxes.segmentInfo : boxes.endInfo;
    const bool messages = perSegment ? boxes.segmentMessages : boxes.endMessages;
    // The picture is written whenever it is asked for, also without a mail.
    if (chart) SaveChartJpeg();
    if (info)
        (void)m_.mail->SendMail(subject, subject, chart ? ChartImagePath() : QString(),
                                messages ? QStringLiteral("memo") : QString());
}

QString RunController::ChartImagePath() const {
    return quorvel::ChartImagePath(m_.core.paths);
}

bool RunController::SaveChartJpeg() {
    const QString path = ChartImagePath();
    // The program's own picture: never through a link out of the data root, to nothing or in a loop.
    if (!m_.core.files.MayWriteOwnFile(path)) return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return m_.view->SaveChartJpeg(path, kChartImageWidth, kChartImageHeight);
}

}  // namespace quorvel
