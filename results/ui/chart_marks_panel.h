#pragma once

// The user's marks on the main chart as the main window drives them: the chart's mouse-down
// (harmonic marks, numbered markers, the delta box's place, delta markers A and B with their box,
// the label menu), the "Marker" tab with its mode boxes and clear commands, "Copy Markers", the
// front/back and margin-line keys (Ctrl+O, Ctrl+L, Ctrl+P, Ctrl+M), "V Line", the "Labels" tab
// with the labels' drag and pop-up menu, and the "Math" tab. The rules are headless
// (results/markers.h, results/label_slots.h, results/trace_math.h).

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <array>
#include <functional>

#include "results/label_slots.h"
#include "results/markers.h"
#include "results/ui/main_chart.h"

class QAction;
class QMenu;
class QMouseEvent;

namespace quorvel {

class ChartLabelItems;
class ChartWidget;
class MainWindow;
class RunStrip;
class ChartPanel;
struct PeakResults;
struct SegmentTables;
struct CoreContext;

struct ChartMarksContext {
    MainWindow& window;
    RunStrip& runStrip;  // the set choice
    ChartPanel& panel;   // the unit, harmonics and magnify boxes
    MainChart& mainChart;
    CoreContext& core;
    ChartModel& chart;
    ChartMarks& marks;
    const SegmentTables& segments;
    const PeakResults& peakResults;  // the sets' margins (GAP1, GAP2) for Ctrl+L
};

class ChartMarksPanel : public QObject, public ChartMouseHook {
  public:
    explicit ChartMarksPanel(ChartMarksContext context);
    ~ChartMarksPanel() override;

    // Where "Copy Markers" puts a set's markers (the peak lists); nullptr: nowhere.
    void SetPeakDisplay(MarkerPeakDisplay* display) { peakDisplay_ = display ? display : &noPeakDisplay_; }
    // The clock of the time stamps (tests set a fixed one).
    void SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    // The mouse-down on the chart at pixel `pos`.
    void Chart1MouseDown(Qt::MouseButton button, QPoint pos);
    bool ChartMousePress(QMouseEvent* event) override;
    bool ChartMouseMove(QMouseEvent* event) override;
    bool ChartMouseRelease(QMouseEvent* event) override;

    // Every label of the label table (entries 1 to 50 that hold one): box colour `background`,
    // text and frame colour `text`, 25 % transparency, rectangle shape, drawn transparent when
    // `transparent`; the colours window's LabelColoursChanged reaches it.
    void RecolourChartLabels(const QColor& text, const QColor& background, bool transparent);
    // The Options box "Draw labels transparent" (OptionsWindow::LabelsTransparentChanged) on every
    // label, in the chart's label colours.
    void SetLabelsTransparent(bool on);
    // Every label takes the label colours of the chart and the [Labels] Transparent option.
    void RestyleAllLabels();
    // The time-stamp refresh of "Copy Clipbd" ([Labels] UpdateStamp).
    void RefreshTimeStampLabel();

    // Handlers (connected to the controls and keys; tests call them too).
    void CopyMarkersClicked();
    void ClearMarkersClicked();
    void ClearLastMarkerClicked();
    void ClearDeltaClicked();
    void ClearHarmonicsClicked();
    void TogglePeaksToFront();      // Ctrl+O
    void DrawMarginLinesKey();      // Ctrl+L
    void ToggleRemeasureToFront();  // Ctrl+P
    void ToggleMarkersToFront();    // Ctrl+M
    void SetLabelClicked();
    void TimeStampClicked();
    void ProjStampClicked();
    void ClearLabelsClicked();
    void LabelClearClicked();  // "clear"
    void LabelEditClicked();   // "edit"
    void LabelFloatClicked();  // "float"
    void MathCalcClicked();

    QMenu* PopupMenu3() const { return popupMenu3_; }
    QAction* KeyAction(int n) const { return keyActions_[size_t(n)]; }  // 0 .. 3: Ctrl+O, L, P, M
    QString DeltaBoxText() const;

  private:
    void ConnectMarkerTab();
    void ConnectLabels();
    void ConnectKeys();
    int ActiveSet() const;
    bool Magnifying() const;
    bool InsidePlotSpan(int px) const;
    void Repaint();
    bool HarmonicStep(QPoint pos);
    bool MarkerStep(QPoint pos);
    void DeltaStep(QPoint pos, bool a);
    void LabelRightClick(int s, QPoint pos);
    LabelLook CurrentLook() const;
    QString NowText() const;
    QSize TextSize(const QString& text, int fontSize) const;
    void AddLabel(const QString& text, int fontSize, int fullMessage);

    ChartMarksContext ctx_;
    QPointer<MainChart> mainChart_;  // the chart's own behaviour may go first at the teardown
    ChartWidget* plot_;
    ChartLabelItems* labelItems_ = nullptr;
    NoMarkerPeakDisplay noPeakDisplay_;
    MarkerPeakDisplay* peakDisplay_ = &noPeakDisplay_;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    QMenu* popupMenu3_ = nullptr;
    QAction* float1_ = nullptr;
    std::array<QAction*, 4> keyActions_{};
    int dragSlot_ = 0;
    QPoint dragOffset_;
};

}  // namespace quorvel
