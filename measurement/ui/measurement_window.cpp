/*
 * Wires the run strip, the peak list panel and the chart-side buttons to the measurement's run
 * controller and controls, and serves the RunView calls by forwarding them to those widgets and
 * the main window. Handlers that can throw run through Guarded, which turns a std::exception into
 * a red line in the main message panel instead of letting it leave the Qt slot. The constructor
 * connects both groups of signals before showing the segment check lists of sets 1 and 2.
 * BellBeeper sounds the system beep and then waits out the requested duration.
 */
#include "measurement/ui/measurement_window.h"

#include <QAction>
#include <QApplication>

#include <exception>

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "core/utils_waits.h"
#include "measurement/measurement_context.h"
#include "measurement/ui/measurement_chart_buttons.h"
#include "measurement/ui/peak_lists_panel.h"
#include "measurement/ui/project_grid_strip.h"
#include "measurement/ui/run_strip.h"
#include "platform/chart/ui/chart_widget.h"
#include "platform/widgets/ui/wait_cursor.h"

namespace quorvel {

// The first argument is ignored, and a negative duration is clamped to 0 before the wait.
void BellBeeper::Beep(int, int durationMs) {
    QApplication::beep();
    DelayMs(static_cast<quint32>(std::max(0, durationMs)), false);
}

// Parented to the main window, so this object is deleted with it; every referenced part must
// outlive that.
MeasurementWindow::MeasurementWindow(MainWindow& window, RunStrip& strip, PeakListsPanel& lists,
                                     ProjectGridStrip& grid, MeasurementChartButtons& buttons,
                                     MeasurementContext& m)
    : QObject(&window), window_(window), strip_(strip), lists_(lists), grid_(grid), buttons_(buttons), m_(m) {
    ConnectRunControls();
    ConnectMeasurementControls();
    strip_.ShowSegmentChecks(m_.CheckList(1), m_.CheckList(2));
}

template <typename Handler>
void MeasurementWindow::Guarded(Handler handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        MainMessagePanel().AddMessage(kMessageRed, MessageText(kRunFailedMessage) + QLatin1Char(' ') +
                                                       QString::fromLocal8Bit(error.what()));
    }
}

void MeasurementWindow::ConnectRunControls() {
    RunController& run = m_.run;
    connect(&strip_, &RunStrip::PlayClicked, this, [this, &run] {
        // The Shift state is read at click time and decides how Play starts the run.
        const bool shift = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        Guarded([&] { run.Play(shift); });
    });
    connect(&strip_, &RunStrip::StopClicked, this, [this, &run] { Guarded([&] { run.Stop(); }); });
    connect(&strip_, &RunStrip::PauseClicked, this, [this, &run] { Guarded([&] { run.Pause(); }); });
    // The repeat, max-hold and both-sets boxes call the controller directly, so an exception
    // thrown by these three is not caught here.
    connect(&strip_, &RunStrip::RepeatClicked, this, [&run](bool ticked) { run.RepeatBoxClicked(ticked); });
    connect(&strip_, &RunStrip::MaxHoldClicked, this, [&run](bool ticked) { run.MaxHoldBoxClicked(ticked); });
    connect(&strip_, &RunStrip::RunBothSetsClicked, this,
            [&run](bool ticked) { run.RunBothSetsClicked(ticked); });
    connect(&strip_, &RunStrip::ChosenSetChanged, this,
            [this, &run](int set) { Guarded([&] { run.SetChosen(set); }); });
    // Prescan goes to the segment operations, not to the run controller.
    connect(&strip_, &RunStrip::PrescanClicked, this,
            [this](bool ticked) { Guarded([&] { m_.segmentOps.PrescanClicked(ticked); }); });
}

void MeasurementWindow::ConnectMeasurementControls() {
    MeasurementControls& mc = m_.controls;
    // The handler is copied into the slot; mc is captured by reference, so the measurement context
    // must outlive these connections.
    const auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, [this, handler] { Guarded(handler); });
    };
    // Like on, but passes the signal's check state through to the handler.
    const auto onTick = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, [this, handler](bool ticked) { Guarded([&] { handler(ticked); }); });
    };
    on(&strip_, &RunStrip::ReferenceLevelDownClicked, [&mc] { mc.ReferenceLevelDown(); });
    on(&strip_, &RunStrip::ReferenceLevelUpClicked, [&mc] { mc.ReferenceLevelUp(); });
    on(&lists_, &PeakListsPanel::PeakCountDownClicked, [&mc] { mc.PeakCountDown(); });
    on(&lists_, &PeakListsPanel::PeakCountUpClicked, [&mc] { mc.PeakCountUp(); });
    on(&strip_, &RunStrip::PreampSegmentClicked, [&mc] { mc.PreampSegment(); });
    on(&strip_, &RunStrip::PreampOnClicked, [&mc] { mc.PreampOn(); });
    on(&strip_, &RunStrip::PreampOffClicked, [&mc] { mc.PreampOff(); });
    on(&strip_, &RunStrip::VbwAutoClicked, [&mc] { mc.VbwAuto(); });
    on(&strip_, &RunStrip::VbwOneToThreeClicked, [&mc] { mc.VbwOneToThree(); });
    onTick(&strip_, &RunStrip::TrackingGeneratorClicked,
           [&mc](bool ticked) { mc.TrackingGeneratorClicked(ticked); });
    onTick(&strip_, &RunStrip::FaderCompensationClicked,
           [&mc](bool ticked) { mc.FaderCompensationClicked(ticked); });
    on(&strip_, &RunStrip::ZeroSpanClicked, [&mc] { mc.ZeroSpanClicked(); });
    // The measurement's controls beside the chart.
    onTick(&buttons_, &MeasurementChartButtons::FadeClicked, [&mc](bool ticked) { mc.FadeClicked(ticked); });
    onTick(&buttons_, &MeasurementChartButtons::ClearFadeClicked,
           [&mc](bool ticked) { mc.ClearFadeClicked(ticked); });
    on(&buttons_, &MeasurementChartButtons::ClearLastFadeClicked, [&mc] { mc.ClearLastFade(); });
    on(&buttons_, &MeasurementChartButtons::ClearZeroClicked, [&mc] { mc.ClearZero(); });
}

// ---- RunView ------------------------------------------------------------------------------------

void MeasurementWindow::SetPlayEnabled(bool enabled) {
    strip_.SetPlayEnabled(enabled);
}
void MeasurementWindow::SetPauseEnabled(bool enabled) {
    strip_.SetPauseEnabled(enabled);
}
void MeasurementWindow::SetStopEnabled(bool enabled) {
    strip_.SetStopEnabled(enabled);
}

void MeasurementWindow::SetPlayButtonLook(const QString& hint, int image) {
    strip_.SetPlayLook(hint, image);
}

void MeasurementWindow::SetRunBoxesEnabled(bool enabled) {
    strip_.SetRunBoxesEnabled(enabled);
}

void MeasurementWindow::SetSetChoiceEnabled(bool enabled) {
    strip_.SetSetChoiceEnabled(enabled);
}

void MeasurementWindow::SetRunMenusEnabled(bool enabled) {
    // Menu entries are looked up by object name, and a name with no matching action is skipped.
    for (const char* name : {"Power1", "G1", "Setup1"})
        if (QAction* entry = window_.MenuAction(QString::fromLatin1(name))) entry->setEnabled(enabled);
}

void MeasurementWindow::SetProjectGridEnabled(bool enabled) {
    grid_.SetGridEnabled(enabled);
}

// Points into the model held by the grid strip, which keeps ownership.
ValueListModel* MeasurementWindow::ProjectGrid() {
    return &grid_.Rows();
}

void MeasurementWindow::SetRealtimeRowsVisible(bool visible) {
    grid_.ShowRealTimeRows(visible);
}

bool MeasurementWindow::RunBothSetsTicked() {
    return strip_.RunBothSetsTicked();
}
void MeasurementWindow::SetRunBothSetsTicked(bool ticked) {
    strip_.SetRunBothSetsTicked(ticked);
}
void MeasurementWindow::SetRepeatTicked(bool ticked) {
    strip_.SetRepeatTicked(ticked);
}
bool MeasurementWindow::RemeasureNoDriftTicked() {
    return strip_.RemeasureNoDriftTicked();
}
bool MeasurementWindow::RemeasureDriftTicked() {
    return strip_.RemeasureDriftTicked();
}
bool MeasurementWindow::ZeroSpanTicked() {
    return strip_.ZeroSpanTicked();
}

void MeasurementWindow::ShowChosenSet(int set) {
    // As a click: the set choice's handlers run.
    strip_.ChooseSet(set);
}

void MeasurementWindow::SetPassCounterText(const QString& text) {
    strip_.SetPassCounterText(text);
}
void MeasurementWindow::SetEstimatedTimeText(const QString& text) {
    strip_.SetEstimatedTimeText(text);
}
void MeasurementWindow::SetTimeLeftText(const QString& text) {
    strip_.SetTimeLeftText(text);
}

void MeasurementWindow::ResetProgress(int maximum, int step) {
    strip_.ResetProgress(maximum, step);
}

void MeasurementWindow::StepProgress() {
    strip_.StepProgress();
}

void MeasurementWindow::RepaintChart() {
    // The wait cursor lasts only for this scope, that is, while the chart refreshes.
    const WaitCursor hourglass;
    if (ChartWidget* chart = window_.Chart()) chart->Refresh();
}

bool MeasurementWindow::SaveChartJpeg(const QString& path, int width, int height) {
    ChartWidget* chart = window_.Chart();
    if (chart == nullptr) return false;
    // Refreshed first so that the saved image shows the current data; returns false when there is
    // no chart or the save fails.
    chart->Refresh();
    return chart->saveJpg(path, width, height);
}

bool MeasurementWindow::PrescanTicked() {
    return strip_.PrescanTicked();
}

void MeasurementWindow::SetPrescanBox(bool ticked, bool enabled, bool groupVisible) {
    strip_.SetPrescanBox(ticked, enabled, groupVisible);
}

QString MeasurementWindow::PrescanRateText() {
    return strip_.PrescanRateText();
}
void MeasurementWindow::SetPrescanRateText(const QString& text) {
    strip_.SetPrescanRateText(text);
}
void MeasurementWindow::SetPrescanRateEnabled(bool enabled) {
    strip_.SetPrescanRateEnabled(enabled);
}

bool MeasurementWindow::TrackingGeneratorTicked() {
    return strip_.TrackingGeneratorTicked();
}
QString MeasurementWindow::TrackingLevelText() {
    return strip_.TrackingLevelText();
}
void MeasurementWindow::SetTrackingLevel(const QString& text, bool enabled) {
    strip_.SetTrackingLevel(text, enabled);
}

void MeasurementWindow::SetSelectBoxCaptions(const QString& caption) {
    lists_.SetSelectBoxCaptions(caption);
}

void MeasurementWindow::SetFadeTicked(bool ticked) {
    // Goes through the buttons' blocked setter, so no FadeClicked reaches the controls.
    buttons_.SetFadeTicked(ticked);
}
void MeasurementWindow::SetClearFadeTicked(bool ticked) {
    buttons_.SetClearFadeTicked(ticked);
}

void MeasurementWindow::SetFaderCompensation(bool ticked, bool enabled) {
    strip_.SetFaderCompensation(ticked, enabled);
}

void MeasurementWindow::SetWindowCaption(const QString& caption) {
    window_.setWindowTitle(caption);
}

}  // namespace quorvel
