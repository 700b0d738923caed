#pragma once

// The main window (Form1): menus, the measurement strip, the chart, the project grid, the view
// boxes, the peak lists, the message panel and the status bar. Its construction runs the
// start-up steps of the main window in order (main_window.cpp); the widgets are made by area in
// main_window_menus.cpp, main_window_top.cpp, main_window_chart.cpp, main_window_right.cpp,
// main_window_bottom.cpp and main_window_status.cpp. The window stays hidden until the first
// tick of Timer1.

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include <array>

#include "core/app_state.h"
#include "core/data_paths.h"
#include "core/main_window_rows.h"
#include "core/settings.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/value_list_model.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace quorvel {

class ChartModel;
class ChartWidget;
class CoverageFrame;
class MainWindowFrame;
class MessagePanel;
class MessagePanelWidget;
class ValueListEditor;

// The objects the main window works on; created once by the composition root.
struct MainWindowContext {
    AppState& state;
    Settings& settings;
    DataPaths& paths;
    ChartModel& chart;
    MessagePanel& messages;
    QString programFolder;  // where the program lies (the data root unless "p2src.cfg" moves it)
    QStringList arguments;  // the command line after the program name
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

    // Moves the right-hand panels n pixels to the left (the chart panel gets narrower).
    void ShiftRightPanels(int n);
    // The scrolling layout of the "s" argument.
    void ApplyCompactLayout();
    int RightShift() const { return rightShift_; }
    bool CompactLayout() const { return compactLayout_; }

    ValueListModel& ProjectRows() { return projectRows_; }
    ValueListModel& CoverageRows();
    StringGrid& PrintGrid1() { return printGrid1_; }
    StringGrid& PrintGrid2() { return printGrid2_; }
    RealtimeRowIndex RealtimeRows() const { return realtimeRows_; }
    ChartWidget* Chart() const { return chart1_; }
    QAction* MenuAction(const QString& name) const { return menuActions_.value(name); }

  signals:
    // The first tick has shown the window.
    void FirstShown();

  private:
    // Construction of the widgets, by area.
    void BuildMenus();
    QWidget* BuildTopStrip();
    QWidget* BuildChartPanel();
    QWidget* BuildRightPanel();
    QWidget* BuildBottomStrip();
    void BuildStatusBar();

    // The start-up steps of the construction.
    void RunConstruction();
    void ApplyWindowSize();
    void ApplyMenuStartState();
    void ApplyHints();
    void ApplyRunBoxFonts();
    void ApplyLogo();
    void ApplyPeakGroups();
    void ApplyStatusWidths();
    void ApplyButtonsAndLabels();
    void FillGrids();
    void ApplyViewBoxes();
    void ApplyExpertSettings();
    void ApplyUserSettings();
    void ApplyVisibilitySettings();
    void UpdateSeriesVisibility();

    MainWindowContext ctx_;
    QTimer timer1_;
    MainWindowFrame* frame_ = nullptr;  // a child object
    int rightShift_ = 0;
    bool compactLayout_ = false;

    ValueListModel projectRows_;
    RealtimeRowIndex realtimeRows_;
    StringGrid printGrid1_;
    StringGrid printGrid2_;
    QMap<QString, QAction*> menuActions_;

    QScrollArea* scrollArea_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* panel1_ = nullptr;  // chart panel
    QWidget* panel2_ = nullptr;  // right-hand panel
    QWidget* rightSpacer_ = nullptr;
    QLabel* logo_ = nullptr;
    ChartWidget* chart1_ = nullptr;
    ValueListEditor* valueListEditor1_ = nullptr;
    CoverageFrame* frame141_ = nullptr;
    MessagePanelWidget* messagesBox_ = nullptr;

    QPushButton* playButton_ = nullptr;   // BitBtn1
    QPushButton* pauseButton_ = nullptr;  // BitBtn3
    QPushButton* stopButton_ = nullptr;   // BitBtn2
    QLabel* estimatedTime_ = nullptr;     // Label4
    QLabel* timeLeft_ = nullptr;          // Label5
    QProgressBar* progressBar1_ = nullptr;
    QComboBox* languageBox_ = nullptr;  // ComboBox6

    // A control of this window by its name; nullptr when there is none.
    template <typename T>
    T* Find(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }
    QCheckBox* Box(const char* name) const;
    QGroupBox* Group(const char* name) const;

    std::array<QLabel*, 10> statusPanels_{};
    QTableWidget* printGridView1_ = nullptr;
    QTableWidget* printGridView2_ = nullptr;
    QRadioButton* set1Radio_ = nullptr;  // RadioButton1
    QRadioButton* set2Radio_ = nullptr;  // RadioButton2
    QTabWidget* pageControl1_ = nullptr;
    QComboBox* traceSelector4_ = nullptr;  // ComboBox4
    QComboBox* traceSelector5_ = nullptr;  // ComboBox5

    friend class MainWindowTestAccess;
};

}  // namespace quorvel
