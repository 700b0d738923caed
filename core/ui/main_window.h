#pragma once

// The main window (Form1), the frame: menus, logo, language box, message panel and status bar,
// and the areas the layers' strips are placed in (PlaceArea; docs/main-window-frame.md). Its
// construction runs the start-up steps of the main window in order (main_window.cpp), after the
// headless ones that the composition root runs first (PrepareStartup, core/startup.h: checks,
// command line, data root); the widgets are made by area in main_window_menus.cpp,
// main_window_top.cpp, main_window_right.cpp and main_window_bottom.cpp. The window stays hidden
// until the first tick of Timer1.

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <map>

#include "core/ui/coverage_frame_maker.h"
#include "platform/widgets/value_list_model.h"

class QAbstractButton;
class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpacerItem;
class QTabWidget;
class QTableView;
class QToolButton;

namespace quorvel {

class ChartModel;
class ChartWidget;
class MainWindowFrame;
class MessagePanel;
class MessagePanelWidget;
class PanelOverhang;
class ScrollContent;
class StringGridModel;
class ValueListEditor;
struct CoreContext;

// The objects the main window works on; created once by the composition root.
struct MainWindowContext {
    CoreContext& core;  // settings, paths (set before the window is made), start-up state, ...
    ChartModel& chart;
    MessagePanel& messages;
    // Makes the RF coverage frame; nullptr: an empty frame.
    CoverageFrameMaker* coverageFrames = nullptr;
};

// The places of the client area that the subsystems fill with the strips they build
// (MainWindow::PlaceArea).
enum class MainArea {
    RunStrip,            // the top strip, between the logo and the language box
    ChartPanel,          // left of the right-hand panel, as wide as the window leaves it
    PeakLists,           // under the chart, right of the message panel, sharing the width left
    SegmentLists,        // in the "Segm. (on/off)" group, under "Segm."
    ViewGroup,           // in the right-hand panel, left of the "Segm. (on/off)" group
    MarkerTab,           // the page control's first page, "Marker", shown at the start
    FaderTab,            // the page control's second page, "Fader"
    MathTab,             // the page control's fourth page, "Math"
    LabelsTab,           // the page control's fifth page, "Labels"
    ProjectGrid,         // the top of the right-hand panel, as high as the panel leaves it
    ProjectGridButtons,  // the row of buttons under the project grid
    ProjectGridPopup,    // over the client area, outside its layout
};

// The controls the program's logic reaches, by role, each with its objectName beside it (the
// translation table and the tests find them by that name). Filled where the controls are made;
// a control the window of this layout does not make stays nullptr.
struct MainWindowControls {
    // ---- Top strip (main_window_top.cpp) ---------------------------------------------------------
    QLabel* logo = nullptr;            // SVGIconImage1
    QComboBox* languageBox = nullptr;  // ComboBox6

    // ---- Bottom strip and status bar (main_window_bottom.cpp) -------------------------------------
    MessagePanelWidget* messagesBox = nullptr;  // GroupBox3
    QCheckBox* beep = nullptr;                  // CheckBox17
    std::array<QLabel*, 10> statusPanels{};     // StatusPanel0 .. StatusPanel9
};

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(MainWindowContext context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Starts the one-second tick; the EN 61000-4-20 window does this at its creation.
    void EnableTimer1();
    QTimer& Timer1() { return timer1_; }
    // One tick of Timer1 (the timer calls it; tests call it directly).
    void OnTimer1Tick();
    // The frame: tick, work modes, openers, keys and the close (core/ui/main_window_frame.h).
    MainWindowFrame& Frame() { return *frame_; }

    // Moves the right-hand panels n pixels to the left (the chart panel gets narrower); a negative
    // n moves them to the right, past the window's edge, and the chart panel gets wider.
    void ShiftRightPanels(int n);
    // The automatic right-side fit, run once when the window is first shown (with the stored
    // language applied): where the right-hand panel would stick out past the client area's
    // right edge and the chart panel can give up the room, the panels shift by that overflow
    // (Z), HighDpi_Shift := Z and the two info lines 311 and 312 go to the message panel.
    // Nothing when HighDpi_Shift is set. Returns Z (0: no fit).
    int FitRightSide();
    // The scrolling layout of the "s" argument: at least 1700 x 900, scrolling 10 px each way.
    void ApplyCompactLayout();
    // "Resize" under the project grid: the right-hand panel back to its own width, 380 px or what
    // its captions need.
    void RestoreRightPanelWidth();
    // The right-hand panel painted anew (the view boxes' colour squares).
    void RepaintRightPanel();
    int RightShift() const { return rightShift_; }
    bool CompactLayout() const { return compactLayout_; }

    const MainWindowControls& Controls() const { return c_; }
    // Puts a strip's widget into its area (after those placed there before) and makes it a
    // control of this window: it stacks, and the language engine walks it, where the area lies.
    void PlaceArea(MainArea area, QWidget* widget);
    // The client area's own controls, those laid out and those placed over it: a mode window covers
    // them all, and disabled they are out of the Tab key's way and take no key.
    void SetOwnControlsEnabled(bool enabled);
    ValueListModel& CoverageRows();
    QWidget& Coverage() { return *frame141_; }
    // Shows or hides a mode window (a child of the client area) over the client area. Shown, it
    // covers the client area whole and nothing of the EMC controls stands over it: their scroll
    // bars are put away while it is shown (they would scroll what it covers). It gets at least the
    // room it needs; where the client area is smaller, it scrolls in a dock of its own.
    void ShowModeWindow(QWidget* window, bool visible);
    // The RF coverage mode's tick (Timer3); the close sequence stops it.
    QTimer& Timer3() { return timer3_; }
    // The chart panel's chart: the frame's colours reach it, and the windows that draw into it.
    ChartWidget* Chart() const { return chart_; }
    void SetChart(ChartWidget* chart) { chart_ = chart; }
    // The menu entry of that name (its objectName in the menu table). A name the table lacks is
    // reported (a warning, and MenuNamesNotFound) and gives nullptr: a misspelt name would leave
    // its entry dead without a word.
    QAction* MenuAction(const QString& name) const;
    // The names MenuAction was asked for and did not find, each once, in the order asked.
    const QStringList& MenuNamesNotFound() const { return menuNamesNotFound_; }

  signals:
    // The first tick has shown the window.
    void FirstShown();
    // Another page of the right-hand panel's page control was chosen.
    void ToolPageChanged();
    // "Calculate" on the EN 61000-4-20 page opened that window.
    void En61000Calculated();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A language applied: the controls placed by hand are fitted to their new captions.
    void changeEvent(QEvent* event) override;

  private:
    // Construction of the widgets, by area.
    void BuildMenus();
    QWidget* BuildTopStrip();
    QWidget* BuildRightPanel();
    QWidget* BuildBottomStrip();
    // "Beep" sized to its caption at the right end of the messages group, the messages below it.
    void PlaceBeepBox();
    void BuildStatusBar();

    // The start-up steps of the construction.
    void RunConstruction();
    void ApplyWindowSize();
    void ApplyMenuStartState();
    void ApplyHints();
    void ApplyLogo();
    void ApplyStatusWidths();
    void ApplyButtonsAndLabels();
    void ApplyChartSeries();
    void ApplyExpertSettings();
    void ApplyUserSettings();
    void ApplyVisibilitySettings();
    // The widgets of `holder`'s layout stack in the layout's order, the others above them.
    static void RestackChildren(QWidget* holder);
    // Moves the Tab key's way through a placed widget's controls to where its area lies.
    void FollowTabOrder(QWidget* placed);
    // The width the client area has once the window is shown (maximised: its screen's).
    int ShownClientWidth();
    // The client area's scroll bars: put away while a mode window covers it, else as its layout
    // wants them (as needed; always in the compact layout).
    void UpdateClientScrollBars();

    MainWindowContext ctx_;
    MainWindowControls c_;
    // The right-hand panel and its page control hold the pages the strips place there; the
    // EN 61000-4-20 page is the frame's.
    QWidget* panel2_ = nullptr;           // Panel2
    QTabWidget* pageControl1_ = nullptr;  // PageControl1
    QPushButton* calculate_ = nullptr;    // Button24
    QTimer timer1_;
    MainWindowFrame* frame_ = nullptr;  // a child object
    int rightShift_ = 0;
    bool compactLayout_ = false;
    int messagesTopMargin_ = 0;  // the messages group's own, before "Beep" pushes them down

    QMap<QString, QAction*> menuActions_;
    mutable QStringList menuNamesNotFound_;

    // The areas: each a layout of its own where the window lays it out.
    struct Area {
        Area() = default;
        Area(QBoxLayout* l, int s) : layout(l), stretch(s) {}
        Area(QTabWidget* t, int index, const QString& c) : tabs(t), tabIndex(index), caption(c) {}
        explicit Area(QWidget* o) : over(o) {}
        QBoxLayout* layout = nullptr;
        int stretch = 0;  // of each widget placed there
        // A page of a tab widget instead: the page placed at this index with this caption.
        QTabWidget* tabs = nullptr;
        int tabIndex = 0;
        QString caption;
        // A child of this widget instead, at its own place over the widget's layout.
        QWidget* over = nullptr;
    };
    std::map<MainArea, Area> areas_;

    QPointer<QWidget> chartPanel_;         // placed in MainArea::ChartPanel
    QList<QPointer<QWidget>> placedOver_;  // placed over the client area, outside its layout
    ChartWidget* chart_ = nullptr;         // a child of the chart panel, which this window holds
    QScrollArea* scrollArea_ = nullptr;
    QWidget* topStrip_ = nullptr;
    ScrollContent* content_ = nullptr;
    QWidget* rightSpacer_ = nullptr;
    QSpacerItem* languageShift_ = nullptr;   // right of the language box: the shift, where there is room
    PanelOverhang* panel2Holder_ = nullptr;  // holds Panel2; lets it run past the right edge
    NoCoverageFrameMaker noCoverageFrames_;
    CoverageFrameMaker* coverageFrames_ = nullptr;
    QWidget* frame141_ = nullptr;
    // The mode windows' docks over the client area, made at their first show.
    QMap<QWidget*, QScrollArea*> modeDocks_;
    QTimer timer3_;
};

}  // namespace quorvel
