#pragma once

// The chart panel (Panel1) of the main window, which the results layer builds and app/ places
// (MainWindow::PlaceArea): the cursor read-outs and the file names above the chart, the chart
// (Chart1) with its unit and axis boxes and the frequency axis' arrows, and the row of chart
// buttons and switches below it (with the measurement's, which measurement/ui builds and binds).
// The chart's behaviour (results/ui/main_chart.h, chart_marks_panel.h, chart_files_panel.h)
// binds the controls; the other windows use the accessors and signals.

#include <QObject>
#include <QPointer>
#include <QSize>

#include <array>

#include "core/chart_panel_link.h"
#include "results/report_layout.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace quorvel {

class ChartFilesPanel;
class ChartMarksPanel;
class ChartModel;
class ChartWidget;
class FileNameGrid;
class MainChart;
class MeasurementChartButtons;
class RunStrip;
struct CoreContext;

// The panel's controls, each with its objectName beside it. Only the panel and the classes that
// give them their behaviour (its friends below) reach them; its other neighbours use its
// accessors and signals.
struct ChartPanelControls {
    QWidget* panel1 = nullptr;              // Panel1
    ChartWidget* chart1 = nullptr;          // Chart1
    QComboBox* traceSelector4 = nullptr;    // ComboBox4
    QComboBox* traceSelector5 = nullptr;    // ComboBox5
    QLineEdit* readOutSet1 = nullptr;       // Edit2, the Set1 cursor read-out
    QLineEdit* readOutSet2 = nullptr;       // Edit3, the Set2 cursor read-out
    QCheckBox* unitDbm = nullptr;           // CheckBox31
    QCheckBox* unitDbpw = nullptr;          // CheckBox30
    QCheckBox* unitDbuv = nullptr;          // CheckBox29
    QPushButton* undoZoom = nullptr;        // Button3
    QPushButton* clearChart = nullptr;      // Button12
    QPushButton* clearTraces = nullptr;     // Button13
    QPushButton* clearAll = nullptr;        // Button4
    QPushButton* clearHarmonics = nullptr;  // Button25
    QPushButton* restoreGrid = nullptr;     // Button7 "restore printgrid", developer mode only
    QCheckBox* segInfo = nullptr;           // CheckBox51
    QCheckBox* snap = nullptr;              // CheckBox53
    QCheckBox* legend = nullptr;            // CheckBox43
    QLineEdit* readOutFreq = nullptr;       // Edit1, the frequency read-out
    QCheckBox* logAxis = nullptr;           // CheckBox2 "log"
    QCheckBox* edgeLeft = nullptr;          // CheckBox41 "L"
    QCheckBox* edgeRight = nullptr;         // CheckBox42 "R"
    QToolButton* axisArrowLeft = nullptr;   // AxisArrowLeft, shown with ENA_ARROWS
    QToolButton* axisArrowRight = nullptr;  // AxisArrowRight
    QCheckBox* khzMhz = nullptr;            // CheckBox11 "kHz/MHz"
    QCheckBox* zoomY = nullptr;             // CheckBox12 "Zoom Y Axis"
    QCheckBox* harmonics = nullptr;         // CheckBox20 "Harm."
    QCheckBox* magnify = nullptr;           // CheckBox23 "Magnify"
    QCheckBox* showPeakNumbers = nullptr;   // CheckBox15 "Show Pk#"
    // The file names of the chart and the reference traces above the chart: Label1 "Chart:",
    // Label7 "Trace1:", Label9 "Trace2:", Label10 "Trace3:".
    std::array<QLabel*, 4> fileNameLabels{};

    // The view group in the right-hand panel: a box per series or group of series.
    QGroupBox* viewGroup = nullptr;    // GroupBox1 "View (on/off)"
    QCheckBox* viewSet1 = nullptr;     // CheckBox4
    QCheckBox* viewSet2 = nullptr;     // CheckBox5
    QCheckBox* viewRaw1 = nullptr;     // CheckBox6
    QCheckBox* viewRaw2 = nullptr;     // CheckBox7
    QCheckBox* viewCor = nullptr;      // CheckBox8
    QCheckBox* viewT1S1 = nullptr;     // CheckBox9
    QCheckBox* viewT1S2 = nullptr;     // CheckBox10
    QCheckBox* viewT2S1 = nullptr;     // CheckBox25
    QCheckBox* viewT2S2 = nullptr;     // CheckBox26
    QCheckBox* viewT3S1 = nullptr;     // CheckBox27
    QCheckBox* viewT3S2 = nullptr;     // CheckBox28
    QCheckBox* viewMargin1 = nullptr;  // CheckBox13 "Marg1"
    QCheckBox* viewMargin2 = nullptr;  // CheckBox14 "Marg2"
    QCheckBox* viewMaster = nullptr;   // CheckBox16 "Master", developer control
    QCheckBox* viewMath = nullptr;     // CheckBox40 "Math"

    // The marker page of the right-hand panel's page control, framed in the chosen set's colour.
    QWidget* markerTab = nullptr;            // TabSheet1 "Marker"
    QCheckBox* markerNumbers = nullptr;      // CheckBox32 "M#"
    QCheckBox* vLine = nullptr;              // CheckBox54 "V Line"
    QCheckBox* markerShow = nullptr;         // CheckBox33
    QCheckBox* markerShowOther = nullptr;    // CheckBox34
    QCheckBox* deltaMove = nullptr;          // CheckBox49 "Move"
    QPushButton* clearDelta = nullptr;       // Button26
    QCheckBox* markerA = nullptr;            // CheckBox47 "Mkr A"
    QCheckBox* markerB = nullptr;            // CheckBox48 "Mkr B"
    QPushButton* clearMarkers = nullptr;     // Button2 "Clear All"
    QPushButton* clearLastMarker = nullptr;  // Button5 "Clear Last"
    QPushButton* copyMarkers = nullptr;      // Button10 "Copy Markers"

    // The math page: the trace arithmetic.
    QWidget* mathTab = nullptr;          // TabSheet4 "Math"
    QComboBox* mathLeft = nullptr;       // ComboBox2, first operand
    QComboBox* mathOperation = nullptr;  // ComboBox1
    QComboBox* mathRight = nullptr;      // ComboBox3, second operand
    QPushButton* mathCalc = nullptr;     // Button11 "Calc"
    // The labels page: the chart's labels and stamps.
    QWidget* labelsTab = nullptr;        // TabSheet5 "Labels"
    QPushButton* setLabel = nullptr;     // Button17 "Set Label"
    QPushButton* timeStamp = nullptr;    // Button21 "TimeStamp"
    QPushButton* projStamp = nullptr;    // Button22 "ProjStamp"
    QPushButton* clearLabels = nullptr;  // Button20 "Clear all"
};

// Where a file-name label sits above the chart: its cell in the grid of the four labels and its
// size limits.
struct ChartLabelBound {
    int row = 0;
    int column = 0;
    QSize minimum;
    QSize maximum;
    bool operator==(const ChartLabelBound&) const = default;
};

class ChartPanel : public QObject, public ChartPanelLink {
    Q_OBJECT
  public:
    // Makes the panel with its start state and that of the stored settings (read before); the
    // marker page's frame takes the colour of the set the run strip chooses. The measurement's
    // buttons and "MaxFilter" take their places in the row under the chart.
    ChartPanel(CoreContext& core, ChartModel& chart, const RunStrip& runStrip,
               const MeasurementChartButtons& measurement);
    // The panel goes with the main window that holds it; one never placed goes here.
    ~ChartPanel() override;

    // The panel's widget and the view group, for MainWindow::PlaceArea.
    QWidget* Widget() const { return c_.panel1; }
    QGroupBox* ViewGroup() const { return c_.viewGroup; }
    QWidget* MarkerTab() const { return c_.markerTab; }
    QWidget* MathTab() const { return c_.mathTab; }
    QWidget* LabelsTab() const { return c_.labelsTab; }
    // Chart1, the chart the frame's colours and the windows that draw reach.
    ChartWidget* Chart() const { return c_.chart1; }

    // The unit boxes ("dBm", "dBpW", "dBuV"), which the table editor hides while it is open.
    void SetUnitBoxesVisible(bool visible);
    // The view box of a legend row of the printed report ticked (false for LegendBox::None).
    bool ViewBoxTicked(LegendBox box) const;

    // Where the construction placed the file-name labels, which the long file names leave and
    // come back to.
    const std::array<ChartLabelBound, 4>& ChartLabelBounds() const { return chartLabelBounds_; }
    // Where label i of fileNameLabels sits now.
    ChartLabelBound FileLabelPlace(int i) const;

    // ---- ChartPanelLink -------------------------------------------------------------------------
    // On, the four file-name labels stand one under the other, 700 px wide (less where the chart
    // panel has no such room: a longer name is elided), 2 px apart, and the chart starts below
    // them; off, they go back to ChartLabelBounds.
    void ShowLongFileNames(bool on) override;
    bool SnapTicked() override;
    void SetReadOutColour(int set, const QColor& colour) override;
    void SetMarkerNumberColour(const QColor& colour) override;
    void DrawMarkerTabFrame() override;
    void RedrawVLine() override;

  signals:
    // "Snap" was ticked or unticked.
    void SnapToggled(bool ticked);

  private:
    // The chart's behaviour (MainChart), its marks, labels and trace arithmetic (ChartMarksPanel)
    // and its file labels (ChartFilesPanel) are bound to the controls themselves.
    friend class MainChart;
    friend class ChartMarksPanel;
    friend class ChartFilesPanel;
    const ChartPanelControls& Controls() const { return c_; }

    void Build(CoreContext& core, ChartModel& chart, const MeasurementChartButtons& measurement);
    void BuildViewGroup(ChartModel& chart);
    void BuildMarkerTab(const ChartModel& chart, const RunStrip& runStrip);
    void BuildMathTab();
    void BuildLabelsTab();
    void ApplyStartState(CoreContext& core);
    void ApplyViewBoxes(CoreContext& core, ChartModel& chart);

    ChartPanelControls c_;
    QPointer<QWidget> panel_;
    QPointer<QWidget> viewGroup_;
    QPointer<QWidget> markerTab_;
    QPointer<QWidget> mathTab_;
    QPointer<QWidget> labelsTab_;
    FileNameGrid* fileNames_ = nullptr;  // the four file-name labels
    // The labels' places as the construction made them, and the grid's row spacing then.
    std::array<ChartLabelBound, 4> chartLabelBounds_{};
    int fileNamesSpacing_ = 0;
    QGridLayout* markerColumn_ = nullptr;  // the marker page's one column
    int deltaMoveGapRow_ = 0;              // the gap above "Move" in it
};

}  // namespace quorvel
