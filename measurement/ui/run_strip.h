#pragma once

// The run strip of the main window, between the logo and the language box above the chart: the
// pre-scan group, Play, Pause and Stop, the measure-set and time groups, the analyzer switches
// (VBW, PreAmp, Tracking Gen, RefLev) and the row of run boxes, made with their start state. The
// root places it (MainArea::RunStrip) and sets it as the CoreContext's RunStripLink. The strip
// says what it shows and what was clicked: MeasurementWindow hands its clicks to the engine and
// shows the engine's states on it; the chart and the peak lists follow its set choice.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>

#include "core/run_strip_link.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace quorvel {

struct CoreContext;
class SegmentCheckList;

// The strip's controls, each with its objectName beside it; only the strip reaches them (its
// neighbours use its accessors and signals).
struct RunStripControls {
    QGroupBox* prescanGroup = nullptr;       // GroupBox13 "PreScan"
    QCheckBox* prescan = nullptr;            // CheckBox52 "Prescan"
    QLineEdit* prescanRate = nullptr;        // Edit7 "Sweep [s/MHz]"
    QPushButton* play = nullptr;             // BitBtn1
    QPushButton* pause = nullptr;            // BitBtn3
    QPushButton* stop = nullptr;             // BitBtn2
    QGroupBox* measureSet = nullptr;         // GroupBox2 "MeasureSet"
    QRadioButton* set1Radio = nullptr;       // RadioButton1
    QRadioButton* set2Radio = nullptr;       // RadioButton2
    QLabel* estimatedTime = nullptr;         // Label4
    QLabel* timeLeft = nullptr;              // Label5
    QLabel* passCounter = nullptr;           // Label3
    QProgressBar* progressBar1 = nullptr;    // ProgressBar1
    QGroupBox* vbwGroup = nullptr;           // GroupBox9
    QRadioButton* vbwAuto = nullptr;         // RadioButton6
    QRadioButton* vbwOneToThree = nullptr;   // RadioButton7
    QGroupBox* preAmpGroup = nullptr;        // GroupBox8
    QRadioButton* preampSeg = nullptr;       // RadioButton3 "seg"
    QRadioButton* preampOn = nullptr;        // RadioButton4 "on"
    QRadioButton* preampOff = nullptr;       // RadioButton5 "off"
    QGroupBox* trackingGroup = nullptr;      // GroupBox11
    QCheckBox* trackingOn = nullptr;         // CheckBox39 "On"
    QLineEdit* trackingLevel = nullptr;      // Edit5
    QGroupBox* refLevGroup = nullptr;        // GroupBox12
    QToolButton* refLevelUp = nullptr;       // SpinButton1Up
    QToolButton* refLevelDown = nullptr;     // SpinButton1Down
    QCheckBox* faderCompensation = nullptr;  // CheckBox37
    QCheckBox* runBothSets = nullptr;        // CheckBox44
    QCheckBox* remeasureNoDrift = nullptr;   // CheckBox35 "ND"
    QCheckBox* remeasureDrift = nullptr;     // CheckBox50 "D"
    QCheckBox* repeatRun = nullptr;          // CheckBox45 "S"
    QCheckBox* maxHold = nullptr;            // CheckBox46 "M"
    QCheckBox* zeroSpan = nullptr;           // CheckBox21 "EMI(ZeroSpan)"
    QCheckBox* manyPeaks = nullptr;          // CheckBox22 "mPk"
    // "Segm." and the segment check lists of Set1 and Set2, placed apart in the "Segm. (on/off)"
    // group.
    QCheckBox* segments = nullptr;        // CheckBox24 "Segm."
    QListWidget* segmentList1 = nullptr;  // CheckListBox1
    QListWidget* segmentList2 = nullptr;  // CheckListBox2
};

class RunStrip : public QObject, public RunStripLink {
    Q_OBJECT
  public:
    // Makes the strip with its start state and that of the stored settings (read before).
    explicit RunStrip(CoreContext& core);
    // The strip's widget goes with the main window that holds it; one never placed goes here.
    ~RunStrip() override;

    // The strip's widget, and "Segm." with the two segment lists, for MainWindow::PlaceArea.
    QWidget* Widget() const { return strip_; }
    std::array<QWidget*, 3> SegmentLists() const;

    // ---- The set choice ("MeasureSet") --------------------------------------------------------
    // 1 or 2, as the radio buttons "Set1" and "Set2" choose; ChosenSetChanged tells of a change.
    int ChosenSet() const;
    // Chooses the set as a click does (ChosenSetChanged is emitted when the choice changes).
    void ChooseSet(int set);
    // The "MeasureSet" and "RefLev" groups.
    void SetSetChoiceEnabled(bool enabled);

    // ---- Play, Pause, Stop --------------------------------------------------------------------
    void SetPauseEnabled(bool enabled);
    void SetStopEnabled(bool enabled);
    // Play's hint (kept when empty) and picture.
    void SetPlayLook(const QString& hint, int image);

    // ---- The run boxes ------------------------------------------------------------------------
    // The program's ticks here run no handler: only the user's clicks are signalled.
    void SetRunBoxesEnabled(bool enabled);
    bool RunBothSetsTicked() const;
    void SetRunBothSetsTicked(bool ticked);
    void SetRepeatTicked(bool ticked);
    bool RemeasureNoDriftTicked() const;
    bool RemeasureDriftTicked() const;
    bool ZeroSpanTicked() const;
    bool FaderCompensationTicked() const;
    void SetFaderCompensation(bool ticked, bool enabled);
    // Usable once a zero compensation is loaded.
    void SetFaderCompensationEnabled(bool enabled);

    // ---- The times and the progress bar -------------------------------------------------------
    void SetPassCounterText(const QString& text);
    void SetEstimatedTimeText(const QString& text);
    // The bar empty, counting to `maximum` in steps of `step`.
    void ResetProgress(int maximum, int step);
    void StepProgress();

    // ---- The pre-scan group -------------------------------------------------------------------
    bool PrescanTicked() const;
    void SetPrescanBox(bool ticked, bool enabled, bool groupVisible);
    QString PrescanRateText() const;
    void SetPrescanRateText(const QString& text);
    void SetPrescanRateEnabled(bool enabled);

    // ---- The tracking generator ---------------------------------------------------------------
    bool TrackingGeneratorTicked() const;
    QString TrackingLevelText() const;
    void SetTrackingLevel(const QString& text, bool enabled);

    // ---- "Segm." and the segment lists --------------------------------------------------------
    // "Segm." ticked; SegmentsToggled tells of a change. Only the chosen set's list shows, and it
    // can be ticked only while "Segm." is.
    bool SegmentsTicked() const;
    // The lists show the sets' segment check lists, and write the user's ticks back to them.
    void ShowSegmentChecks(SegmentCheckList& set1, SegmentCheckList& set2);

    // The connection window's creation: the VBW group is usable with "1:3" chosen.
    void EnableVbwChoice();
    // The identification: "EMI(ZeroSpan)" and "mPk" usable as the analyzer allows (both hidden
    // outside the developer mode).
    void EnableZeroSpanOptions(bool first, bool second);

    // ---- RunStripLink -------------------------------------------------------------------------
    bool PlayEnabled() override;
    void SetPlayEnabled(bool enabled) override;
    void EnableStartupButtons() override;
    void SetTimeLeftText(const QString& text) override;
    void SetTrackingGroupVisible(bool visible) override;
    void SetRunBothSetsVisible(bool visible) override;
    void SetMaxHoldBoxesVisible(bool visible) override;

  signals:
    // Play, Pause or Stop became usable or unusable (a run starts or ends); the root connects it
    // to OptionsWindow::FollowRunButtons.
    void RunButtonsChanged();
    // The set choice changed (a click, or ChooseSet).
    void ChosenSetChanged(int set);
    // "Segm." was ticked or unticked.
    void SegmentsToggled(bool ticked);

    // The user's clicks, which the measurement window hands to the engine.
    void PlayClicked();
    void PauseClicked();
    void StopClicked();
    void RepeatClicked(bool ticked);
    void MaxHoldClicked(bool ticked);
    void RunBothSetsClicked(bool ticked);
    void PrescanClicked(bool ticked);
    void ReferenceLevelUpClicked();
    void ReferenceLevelDownClicked();
    void PreampSegmentClicked();
    void PreampOnClicked();
    void PreampOffClicked();
    void VbwAutoClicked();
    void VbwOneToThreeClicked();
    void TrackingGeneratorClicked(bool ticked);
    void FaderCompensationClicked(bool ticked);
    void ZeroSpanClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void ApplyRunBoxFonts();
    void ApplyStartState(CoreContext& core);
    void ConnectControls();
    void FollowSetChoice();
    void BindCheckList(SegmentCheckList& model, QListWidget& list);

    RunStripControls c_;
    QPointer<QWidget> strip_;
    std::array<QPointer<QWidget>, 3> segmentLists_;
    int progressStep_ = 0;
};

}  // namespace quorvel
