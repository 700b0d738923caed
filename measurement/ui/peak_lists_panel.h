#pragma once

// The peak lists under the chart, which the measurement layer builds and app/ places
// (MainWindow::PlaceArea): the "Peaks" group with the Set1 and Set2 peak lists, the "select 6
// maxpeaks" boxes and the peak-count spin button, and the "Quasi-Peak Measurement" group with
// its two lists; each group holds the print grid of its set, which only the printed report reads.
// The panel says what it shows and what was clicked: the peak list window (peak_list_window.h)
// and the measurement window hand the clicks to the engine and show its results here.

#include <QObject>
#include <QPointer>
#include <QRgb>

#include <array>
#include <vector>

#include "platform/widgets/string_grid.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QTableView;
class QToolButton;
class QWidget;

namespace quorvel {

class StringGridModel;
struct PeakSetResults;
struct Settings;

// The fill of the four peak lists (a pale yellow); their text is black on it under every style.
inline constexpr QRgb PeakListColour = 0xFFFFFFE1;

// The panel's controls, each with its objectName beside it; only the panel reaches them (its
// neighbours use its accessors and signals).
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

class PeakListsPanel : public QObject {
    Q_OBJECT
  public:
    // Makes the two groups with their start state and that of the stored settings (read before).
    explicit PeakListsPanel(const Settings& settings);
    // The groups go with the main window that holds them; groups never placed go here.
    ~PeakListsPanel() override;
    PeakListsPanel(const PeakListsPanel&) = delete;
    PeakListsPanel& operator=(const PeakListsPanel&) = delete;

    // The "Peaks" and the "Quasi-Peak Measurement" group, in the order they stand, for
    // MainWindow::PlaceArea.
    std::array<QWidget*, 2> Widgets() const;
    // The grids the print grid views show until the peak lists show their sets' grids.
    StringGrid& PrintGrid1() { return printGrid1_; }
    StringGrid& PrintGrid2() { return printGrid2_; }

    // The chosen set (1 or 2): its lists and "select" box shown, the other set's hidden; the
    // peaks group titled `peaksCaption`, the quasi-peak group after the set.
    void ShowSet(int set, const QString& peaksCaption);
    QString PeaksCaption() const;
    void SetPeaksCaption(const QString& caption);

    // The "select N maxpeaks" box of a set; ticked here, no click is signalled.
    bool SelectBoxTicked(int set) const;
    void SetSelectBoxTicked(int set, bool ticked);
    void SetSelectBoxCaptions(const QString& caption);

    // The set's peak list shows `results`' peak lines with their selection, its quasi-peak list
    // the quasi-peak lines, its print grid view the print grid. The items read the lines when
    // they are shown: `results` outlives them, and a change of the lines is shown anew here.
    void ShowResults(int set, const PeakSetResults& results);
    // The pop-up menus of the two peak lists and of the two quasi-peak lists.
    void SetListMenus(QMenu* peaks, QMenu* quasiPeaks);

  signals:
    // The user's clicks.
    void SelectBoxClicked(int set, bool ticked);
    void PeakCountUpClicked();
    void PeakCountDownClicked();
    // The user changed the selection of the set's peak list: item by item.
    void PeakSelectionChanged(int set, const std::vector<bool>& selection);
    void PeakListClicked(int set, const std::vector<bool>& selection);
    void PeakListDoubleClicked(int set, int row);
    // Set1's quasi-peak list (Set2's takes no double click).
    void QuasiPeakListDoubleClicked(int row);

  private:
    void Build();
    void ApplyStartState(const Settings& settings);
    void ConnectControls();
    QListWidget* PeakList(int set) const;
    QListWidget* QuasiPeakList(int set) const;
    QCheckBox* SelectBox(int set) const;

    PeakListsControls c_;
    std::array<QPointer<QWidget>, 2> groups_;
    StringGrid printGrid1_;
    StringGrid printGrid2_;
    QPointer<QMenu> peakMenu_;
    QPointer<QMenu> quasiPeakMenu_;
};

}  // namespace quorvel
