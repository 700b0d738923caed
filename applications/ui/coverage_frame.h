#pragma once

// The RF coverage frame (Frame141) inside the main window: the settings grid, the run parameters
// with their read-outs, the buttons, the "GPS&&Level" boxes, the level chart (Chart3), the map of
// the fixes (Chart1) and memo2. It shows the coverage mode's state and forwards the user's
// actions to it; the mode's handlers do the work.

#include <QFrame>

#include <array>

#include "applications/coverage_mode.h"
#include "core/ui/coverage_frame_maker.h"

class QCheckBox;
class QComboBox;
class QCPGraph;
class QCustomPlot;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvel {

class ChartWidget;
class ScreenPlot;
class LabeledEdit;
class ValueListEditor;

class CoverageFrame : public QFrame, public CoverageView {
    Q_OBJECT
  public:
    CoverageFrame(CoverageMode& mode, QWidget* parent = nullptr);
    ~CoverageFrame() override;

    CoverageMode& Mode() { return mode_; }
    // Every box and chart from the mode's state.
    void ShowState();

    // ---- CoverageView ---------------------------------------------------------------------------
    void BoxesChanged() override;
    void MemoChanged() override;
    void ChartsChanged() override;
    void Beep(int frequencyHz, int durationMs) override;

  private:
    QWidget* BuildTopRow();
    QWidget* BuildBoxes();
    void OnRowCommitted(int row);

    CoverageMode& mode_;
    ValueListEditor* grid_ = nullptr;      // ValueListEditor2
    QComboBox* interval_ = nullptr;        // ComboBox2
    QComboBox* speed_ = nullptr;           // ComboBox1
    QComboBox* length_ = nullptr;          // ComboBox3
    QComboBox* latch_ = nullptr;           // ComboBox4
    QLineEdit* resolution_ = nullptr;      // Edit1
    QLineEdit* points_ = nullptr;          // Edit2
    QCheckBox* skipNonMoving_ = nullptr;   // CheckBox21
    QCheckBox* simulateMoving_ = nullptr;  // CheckBox1
    QCheckBox* beep_ = nullptr;            // CheckBox2
    QPushButton* corData_ = nullptr;       // Button2
    LabeledEdit* index_ = nullptr;
    LabeledEdit* status_ = nullptr;
    LabeledEdit* date_ = nullptr;
    LabeledEdit* utc_ = nullptr;
    LabeledEdit* latDec_ = nullptr;
    LabeledEdit* lonDec_ = nullptr;
    LabeledEdit* ns_ = nullptr;
    LabeledEdit* ew_ = nullptr;
    LabeledEdit* speedBox_ = nullptr;
    std::array<LabeledEdit*, 3> freq_{};
    std::array<LabeledEdit*, 3> level_{};
    LabeledEdit* t3Err_ = nullptr;
    LabeledEdit* recentKml_ = nullptr;
    ChartWidget* levels_ = nullptr;  // Chart3
    ScreenPlot* map_ = nullptr;      // Chart1
    QCPGraph* track_ = nullptr;      // Series1 on screen
    QPlainTextEdit* memo2_ = nullptr;
    int memoShown_ = 0;
    bool validating_ = false;
};

// The main window's maker of the frame over the one coverage mode.
class CoverageFrameFactory : public CoverageFrameMaker {
  public:
    explicit CoverageFrameFactory(CoverageMode& mode) : mode_(mode) {}
    QWidget* MakeCoverageFrame(QWidget* parent) override;
    ValueListModel& CoverageRows() override { return mode_.Rows(); }
    CoverageFrame* Frame() const { return frame_; }
    // "RD_DSA" (Button16), the level reading by hand, for the row under the project grid: a
    // developer control, hidden unless `shown`.
    QPushButton* MakeReadLevelsButton(bool shown);

  private:
    CoverageMode& mode_;
    CoverageFrame* frame_ = nullptr;
};

}  // namespace quorvel
