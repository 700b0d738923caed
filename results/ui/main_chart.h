#pragma once

// The main chart's behaviour on screen: the unit, axis and view boxes of the chart panel, "Undo
// Zoom" and the clear commands, Ctrl+J and F5, the cursor read-out and segment info, the rubber-band
// zoom with its reverse-drag undo and the fader's fade ranges, the marks painted on every repaint
// (and those drawn between repaints), and the chart tools: the axis arrows and scroll (ENA_ARROWS),
// the magnifier, the delta box ChartTool6, the "EN 61000-4-20" annotation ChartTool7 and the cursor
// line ChartTool8. The rules themselves are headless (results/chart_*.h); this binds them to the
// main window's controls and to QCustomPlot.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "results/chart_fade_store.h"
#include "results/chart_overlay.h"
#include "results/chart_view.h"
#include "results/ui/chart_overlay_painter.h"

class QCPItemText;
class QComboBox;
class QCPItemStraightLine;
class QLabel;
class QMouseEvent;
class QRubberBand;
class QToolButton;
class QWidget;

namespace quorvel {

class ChartWidget;
class FrequencyTicker;
class LevelTicker;
class MainWindow;
class MeasurementChartButtons;
class RunStrip;
class ChartPanel;
class ValueListModel;
struct MeasurementContext;
struct CoreContext;
struct EditorState;

struct MainChartContext {
    MainWindow& window;
    RunStrip& runStrip;                           // the set choice, "Segm."
    ChartPanel& panel;                            // the chart, its read-outs, boxes and buttons
    MeasurementChartButtons& measurementButtons;  // the fader's "fade" and "clr"
    ValueListModel& projectRows;                  // the project grid's rows: the chart's range, the file rows
    CoreContext& core;
    ChartModel& chart;
    ChartDisplayState& display;
    ChartViewState& view;
    ChartFadeStore& fades;
    ChartMarks& marks;
    MeasurementContext& measurement;
    const EditorState& editor;
};

// The markers and labels code sees the chart's mouse first: a press is the click of the marks
// (markers, delta markers, harmonics, the label menu), a press on a label starts its drag. A
// taken event (true) starts no zoom or scroll.
class ChartMouseHook {
  public:
    virtual ~ChartMouseHook() = default;
    virtual bool ChartMousePress(QMouseEvent* event) = 0;
    virtual bool ChartMouseMove(QMouseEvent* event) = 0;
    virtual bool ChartMouseRelease(QMouseEvent* event) = 0;
};

class MainChart : public QObject, public OverlayBoxes {
    Q_OBJECT
  public:
    explicit MainChart(MainChartContext context);
    ~MainChart() override;

    // The marks on the chart: what the peak lists and re-measurement draw through, and the
    // markers code's lines and symbols right after a click.
    ChartOverlayPainter& Overlay() { return *overlay_; }
    // OverlayBoxes: the view, "show", unit and edge boxes of the panel.
    void FillScene(OverlayScene& scene) const override;

    // The scales a mouse zoom saved, while it is not undone.
    bool ZoomPending() const { return zoomPending_; }
    // The view at the last mouse press (AxisLimitsAtMouseDown).
    const AxisLimits& AxisLimitsAtMouseDown() const { return atMouseDown_; }

    // The chart tools, for the markers code and the tests.
    QCPItemText* DeltaBox() const { return chartTool6_; }
    QCPItemText* En61000Annotation() const { return chartTool7_; }
    QCPItemStraightLine* CursorLine() const { return chartTool8_; }
    QWidget* Lens() const;
    QToolButton* AxisArrow(int which) const { return arrows_[which]; }
    QLabel* SegmentInfoLabel() const { return label8_; }

    void SetMouseHook(ChartMouseHook* hook) { mouseHook_ = hook; }

    // Handlers (connected to the controls; also called by tests).
    void UndoZoomClicked();
    void ToggleExtraLimitLines();  // Ctrl+J
    void RepaintChart();           // F5
    // "Calculate" opened the EN 61000-4-20 window: its annotation shows; the window closed: it goes.
    void ShowEn61000Annotation();
    void HideEn61000Annotation();
    // Another page of the right-hand panel's page control: the click modes end, and the marker
    // page's frame is drawn anew in the chosen set's colour.
    void EndClickModes();
    void ScrollBottomAxis(double deltaKhz);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ConnectUnitBoxes();
    void ConnectAxisBoxes();
    void ConnectClearCommands();
    void ConnectSegmentLists();
    void ConnectKeys();
    void MakeTools();
    void UnitBoxClicked(int which, bool ticked);
    // The unit boxes show the unit state: which one is ticked, and whether they are shown.
    void ShowUnitState();
    void LogBoxClicked(bool ticked);
    void SetLogBox(bool ticked);
    void AfterRangeChange();
    void Refresh();
    void ClearChart();
    void ClearTraces();
    void ClearAll();
    void ClearPeakDisplay();
    void WithHourglass(const std::function<void()>& work);

    void OnMousePress(QMouseEvent* event);
    void OnMouseMove(QMouseEvent* event);
    void OnMouseRelease(QMouseEvent* event);
    void ReadOut(QPoint pos);
    void ZoomTo(QRect pixels);
    void UndoMouseZoom();
    ZoomInput CurrentZoomInput() const;

    void BeforeReplot();

    MainChartContext ctx_;
    ChartWidget* plot_ = nullptr;
    QSharedPointer<FrequencyTicker> frequencyTicker_;
    QSharedPointer<LevelTicker> levelTicker_;
    ChartOverlayPainter* overlay_ = nullptr;

    // Mouse zoom: one level of saved scales.
    AxisLimits atMouseDown_;
    AxisLimits savedScales_;
    bool zoomPending_ = false;
    QPoint pressAt_;
    bool dragging_ = false;
    bool scrollingAxis_ = false;
    QRubberBand* band_ = nullptr;

    QLabel* label8_ = nullptr;
    QCPItemText* chartTool6_ = nullptr;
    QCPItemText* chartTool7_ = nullptr;
    QCPItemStraightLine* chartTool8_ = nullptr;
    QPointer<QWidget> lens_;
    QToolButton* arrows_[2] = {nullptr, nullptr};
    // What the event filter watches, kept at installation: while the main window is being torn
    // down the filter still sees events, and must compare pointers only, never reach into the
    // controls (the selectors may be half destroyed by then).
    QObject* harmonicsBox_ = nullptr;
    struct SelectorPopup {
        QObject* popup = nullptr;
        QComboBox* box = nullptr;
    };
    SelectorPopup selectorPopups_[2];
    ChartMouseHook* mouseHook_ = nullptr;
};

}  // namespace quorvel
