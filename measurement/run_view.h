#pragma once

// What run control, the segment loops and the measurement controls do to the main window: the
// states of its run buttons, boxes, menus and labels, the progress bar, the Play button's look,
// the chart's repaint and picture. The main window's binding (measurement/ui) implements it;
// tests record the calls. The default does nothing and answers "unticked".

#include <QString>

namespace quorvel {

class ValueListModel;

class RunView {
  public:
    virtual ~RunView() = default;

    // ---- Play (BitBtn1), Pause (BitBtn3), Stop (BitBtn2) ------------------------------------------
    virtual void SetPlayEnabled(bool enabled) = 0;
    virtual void SetPauseEnabled(bool enabled) = 0;
    virtual void SetStopEnabled(bool enabled) = 0;
    // Hint and picture number of Play; an empty hint keeps the current one.
    virtual void SetPlayButtonLook(const QString& hint, int image) = 0;

    // ---- The run boxes and groups ----------------------------------------------------------------
    // "Run both sets", "ND", "D", "S" and "M".
    virtual void SetRunBoxesEnabled(bool enabled) = 0;
    // The groups "MeasureSet" (GroupBox2) and "RefLev" (GroupBox12).
    virtual void SetSetChoiceEnabled(bool enabled) = 0;
    // The Mode entries "RF Coverage" and "Generator" and the whole "Setup" menu.
    virtual void SetRunMenusEnabled(bool enabled) = 0;
    // The project grid as a whole, and its rows (LockProjectGrid sets their edit styles).
    virtual void SetProjectGridEnabled(bool enabled) = 0;
    virtual ValueListModel* ProjectGrid() = 0;
    // The project grid's "Seg-Set1 RealTime" and "Seg-Set2 RealTime" rows.
    virtual void SetRealtimeRowsVisible(bool visible) = 0;

    // Box states as the user left them, and the ticks the handlers set (without running the
    // boxes' handlers).
    virtual bool RunBothSetsTicked() = 0;         // CheckBox44
    virtual void SetRunBothSetsTicked(bool) = 0;  //
    virtual void SetRepeatTicked(bool) = 0;       // CheckBox45 "S"
    virtual bool RemeasureNoDriftTicked() = 0;    // CheckBox35 "ND"
    virtual bool RemeasureDriftTicked() = 0;      // CheckBox50 "D"
    virtual bool ZeroSpanTicked() = 0;            // CheckBox21 "EMI(ZeroSpan)"
    // The radio buttons "Set1" and "Set2".
    virtual void ShowChosenSet(int set) = 0;
    // Shift+Play or Play changed Ena_Trace2, Ena_RTSA or VOSK_MODE behind the Options window's
    // boxes: the window shows them as the settings now say.
    virtual void ShowRunModes() = 0;

    // ---- Time and progress ------------------------------------------------------------------------
    virtual void SetPassCounterText(const QString& text) = 0;    // Label3
    virtual void SetEstimatedTimeText(const QString& text) = 0;  // Label4
    virtual void SetTimeLeftText(const QString& text) = 0;       // Label5
    // ProgressBar1: position 0, the maximum and the step of StepProgress.
    virtual void ResetProgress(int maximum, int step) = 0;
    virtual void StepProgress() = 0;

    // ---- Chart ----------------------------------------------------------------------------------------
    // Repaints the chart now, with the hourglass cursor while it draws.
    virtual void RepaintChart() = 0;
    // Writes the chart as a JPEG picture of width x height pixels; false when it was not written.
    virtual bool SaveChartJpeg(const QString& path, int width, int height) = 0;

    // ---- Pre-scan ("PreScan" group: CheckBox52 "Prescan", Edit7 "Sweep [s/MHz]") -------------------
    virtual bool PrescanTicked() = 0;
    virtual void SetPrescanBox(bool ticked, bool enabled, bool groupVisible) = 0;
    virtual QString PrescanRateText() = 0;
    virtual void SetPrescanRateText(const QString& text) = 0;
    virtual void SetPrescanRateEnabled(bool enabled) = 0;

    // ---- Measurement controls ---------------------------------------------------------------------
    // "Tracking Gen": CheckBox39 "On" and Edit5.
    virtual bool TrackingGeneratorTicked() = 0;
    virtual QString TrackingLevelText() = 0;
    virtual void SetTrackingLevel(const QString& text, bool enabled) = 0;
    // Captions of the two "select N maxpeaks" boxes.
    virtual void SetSelectBoxCaptions(const QString& caption) = 0;
    // The fader tab's "fade" (CheckBox36) and "clr" (CheckBox38).
    virtual void SetFadeTicked(bool ticked) = 0;
    virtual void SetClearFadeTicked(bool ticked) = 0;
    // "Fader compensation" (CheckBox37).
    virtual void SetFaderCompensation(bool ticked, bool enabled) = 0;
    virtual void SetWindowCaption(const QString& caption) = 0;
};

class NoRunView : public RunView {
  public:
    void SetPlayEnabled(bool) override {}
    void SetPauseEnabled(bool) override {}
    void SetStopEnabled(bool) override {}
    void SetPlayButtonLook(const QString&, int) override {}
    void SetRunBoxesEnabled(bool) override {}
    void SetSetChoiceEnabled(bool) override {}
    void SetRunMenusEnabled(bool) override {}
    void SetProjectGridEnabled(bool) override {}
    ValueListModel* ProjectGrid() override { return nullptr; }
    void SetRealtimeRowsVisible(bool) override {}
    bool RunBothSetsTicked() override { return false; }
    void SetRunBothSetsTicked(bool) override {}
    void SetRepeatTicked(bool) override {}
    bool RemeasureNoDriftTicked() override { return false; }
    bool RemeasureDriftTicked() override { return false; }
    bool ZeroSpanTicked() override { return false; }
    void ShowChosenSet(int) override {}
    void ShowRunModes() override {}
    void SetPassCounterText(const QString&) override {}
    void SetEstimatedTimeText(const QString&) override {}
    void SetTimeLeftText(const QString&) override {}
    void ResetProgress(int, int) override {}
    void StepProgress() override {}
    void RepaintChart() override {}
    bool SaveChartJpeg(const QString&, int, int) override { return false; }
    bool PrescanTicked() override { return false; }
    void SetPrescanBox(bool, bool, bool) override {}
    QString PrescanRateText() override { return QStringLiteral("0.17"); }
    void SetPrescanRateText(const QString&) override {}
    void SetPrescanRateEnabled(bool) override {}
    bool TrackingGeneratorTicked() override { return false; }
    QString TrackingLevelText() override { return QStringLiteral("-20"); }
    void SetTrackingLevel(const QString&, bool) override {}
    void SetSelectBoxCaptions(const QString&) override {}
    void SetFadeTicked(bool) override {}
    void SetClearFadeTicked(bool) override {}
    void SetFaderCompensation(bool, bool) override {}
    void SetWindowCaption(const QString&) override {}
};

}  // namespace quorvel
