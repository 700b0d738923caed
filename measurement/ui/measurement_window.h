#pragma once

// The main window's measurement controls bound to the engine: the clicks the run strip, the peak
// lists' spin button and the measurement's controls beside the chart (MeasurementChartButtons)
// signal go to the MeasurementContext's handlers; the engine's RunView calls land on those
// strips, or go out as this window's signals where they concern another window. The
// composition root makes one for the main window and sets it as the context's view and beeper.

#include <QObject>

#include "measurement/beeper.h"
#include "measurement/run_view.h"

namespace quorvel {

class MainWindow;
class MeasurementChartButtons;
class PeakListsPanel;
class ProjectGridStrip;
class RunStrip;
struct MeasurementContext;

// The system bell; the call lasts the beep's duration, as the platform's beep did.
class BellBeeper : public Beeper {
  public:
    void Beep(int frequencyHz, int durationMs) override;
};

class MeasurementWindow : public QObject, public RunView {
    Q_OBJECT
  public:
    MeasurementWindow(MainWindow& window, RunStrip& strip, PeakListsPanel& lists, ProjectGridStrip& grid,
                      MeasurementChartButtons& buttons, MeasurementContext& m);

    Beeper& Bell() { return bell_; }

    // ---- RunView ------------------------------------------------------------------------------
    void SetPlayEnabled(bool enabled) override;
    void SetPauseEnabled(bool enabled) override;
    void SetStopEnabled(bool enabled) override;
    void SetPlayButtonLook(const QString& hint, int image) override;
    void SetRunBoxesEnabled(bool enabled) override;
    void SetSetChoiceEnabled(bool enabled) override;
    void SetRunMenusEnabled(bool enabled) override;
    void SetProjectGridEnabled(bool enabled) override;
    ValueListModel* ProjectGrid() override;
    void SetRealtimeRowsVisible(bool visible) override;
    bool RunBothSetsTicked() override;
    void SetRunBothSetsTicked(bool ticked) override;
    void SetRepeatTicked(bool ticked) override;
    bool RemeasureNoDriftTicked() override;
    bool RemeasureDriftTicked() override;
    bool ZeroSpanTicked() override;
    void ShowChosenSet(int set) override;
    void ShowRunModes() override { emit RunModesChanged(); }
    void SetPassCounterText(const QString& text) override;
    void SetEstimatedTimeText(const QString& text) override;
    void SetTimeLeftText(const QString& text) override;
    void ResetProgress(int maximum, int step) override;
    void StepProgress() override;
    void RepaintChart() override;
    bool SaveChartJpeg(const QString& path, int width, int height) override;
    bool PrescanTicked() override;
    void SetPrescanBox(bool ticked, bool enabled, bool groupVisible) override;
    QString PrescanRateText() override;
    void SetPrescanRateText(const QString& text) override;
    void SetPrescanRateEnabled(bool enabled) override;
    bool TrackingGeneratorTicked() override;
    QString TrackingLevelText() override;
    void SetTrackingLevel(const QString& text, bool enabled) override;
    void SetSelectBoxCaptions(const QString& caption) override;
    void SetFadeTicked(bool ticked) override;
    void SetClearFadeTicked(bool ticked) override;
    void SetFaderCompensation(bool ticked, bool enabled) override;
    void SetWindowCaption(const QString& caption) override;

  signals:
    // The engine changed Ena_Trace2, Ena_RTSA or VOSK_MODE behind the Options window's boxes; the
    // root connects it to OptionsWindow::ShowRunModeBoxes.
    void RunModesChanged();

  private:
    void ConnectRunControls();
    void ConnectMeasurementControls();
    // Runs a handler; nothing the engine throws leaves a slot.
    template <typename Handler>
    void Guarded(Handler handler);

    MainWindow& window_;
    RunStrip& strip_;
    PeakListsPanel& lists_;
    ProjectGridStrip& grid_;
    MeasurementChartButtons& buttons_;
    MeasurementContext& m_;
    BellBeeper bell_;
};

}  // namespace quorvel
