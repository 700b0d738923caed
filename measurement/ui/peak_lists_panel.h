#pragma once

// The peak lists under the chart, which the measurement layer builds and app/ places
// (MainWindow::PlaceArea): the "Peaks" group with the Set1 and Set2 peak lists, the "select 6
// maxpeaks" boxes and the peak-count spin button, and the "Quasi-Peak Measurement" group with
// its two lists; each group holds the print grid of its set, which only the printed report reads.
// The peak list window (peak_list_window.h) and the measurement window bind them.

#include <QPointer>
#include <QRgb>

#include <array>

#include "platform/widgets/string_grid.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QTableView;
class QToolButton;
class QWidget;

namespace quorvel {

class StringGridModel;
struct Settings;

// The fill of the four peak lists (a pale yellow); their text is black on it under every style.
inline constexpr QRgb PeakListColour = 0xFFFFFFE1;

// The panel's controls, each with its objectName beside it.
struct PeakListsControls {
    QGroupBox* peaksGroup = nullptr;             // GroupBox4
    QGroupBox* quasiPeakGroup = nullptr;         // GroupBox5
    QListWidget* peakList1 = nullptr;            // ListBox1, Set1
    QListWidget* peakList2 = nullptr;            // ListBox7, Set2
    QListWidget* quasiPeakList1 = nullptr;       // ListBox2, Set1
    QListWidget* quasiPeakList2 = nullptr;       // ListBox8, Set2
    QCheckBox* selectMaxPeaks1 = nullptr;        // CheckBox18
    QCheckBox* selectMaxPeaks2 = nullptr;        // CheckBox19
    QToolButton* peakCountUp = nullptr;          // SpinButton2Up
    QToolButton* peakCountDown = nullptr;        // SpinButton2Down
    QTableView* printGridView1 = nullptr;        // StringGrid1
    QTableView* printGridView2 = nullptr;        // StringGrid2
    StringGridModel* printGridModel1 = nullptr;  // what StringGrid1 shows
    StringGridModel* printGridModel2 = nullptr;  // what StringGrid2 shows
};

class PeakListsPanel {
  public:
    // Makes the two groups with their start state and that of the stored settings (read before).
    explicit PeakListsPanel(const Settings& settings);
    // The groups go with the main window that holds them; groups never placed go here.
    ~PeakListsPanel();
    PeakListsPanel(const PeakListsPanel&) = delete;
    PeakListsPanel& operator=(const PeakListsPanel&) = delete;

    // The "Peaks" and the "Quasi-Peak Measurement" group, in the order they stand, for
    // MainWindow::PlaceArea.
    std::array<QWidget*, 2> Widgets() const;
    const PeakListsControls& Controls() const { return c_; }
    // The grids the print grid views show until the peak lists show their sets' grids.
    StringGrid& PrintGrid1() { return printGrid1_; }
    StringGrid& PrintGrid2() { return printGrid2_; }

  private:
    void Build();
    void ApplyStartState(const Settings& settings);

    PeakListsControls c_;
    std::array<QPointer<QWidget>, 2> groups_;
    StringGrid printGrid1_;
    StringGrid printGrid2_;
};

}  // namespace quorvel
