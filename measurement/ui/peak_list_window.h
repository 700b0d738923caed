#pragma once

// The peak lists on the main window bound to the engine: the peak and quasi-peak lists of both
// sets (PeakListsPanel) with their pop-up menus, "Displ. Peaks", "Clr Peaks" and "MaxFilter"
// (MeasurementChartButtons), the "select N maxpeaks" boxes, and the run strip's set choice and
// "Fader compensation". The lists show the MeasurementContext's peak results; the clicks go to
// its peak lists. The composition root makes one for the main window and sets it as the
// context's peakView.

#include <QObject>

#include "measurement/peak_list_view.h"

class QAction;
class QMenu;

namespace quorvel {

class MainWindow;
class MeasurementChartButtons;
class PeakListsPanel;
class RunStrip;
struct MeasurementContext;

class PeakListWindow : public QObject, public PeakListView {
    Q_OBJECT
  public:
    PeakListWindow(MainWindow& window, RunStrip& strip, PeakListsPanel& lists,
                   MeasurementChartButtons& buttons, MeasurementContext& m);

    // ---- PeakListView -------------------------------------------------------------------------
    QString PeaksCaption() override;
    void SetPeaksCaption(const QString& caption) override;
    bool MaxFilterTicked() override;
    bool FaderCompensationTicked() override;
    bool SelectBoxTicked(int set) override;
    void SetSelectBoxTicked(int set, bool ticked) override;
    void ShowPeakResults(int set) override;
    void SetBusyCursor(bool busy) override;
    void SetMeasureEntriesEnabled(bool enabled) override;

    QMenu* PeakMenu() const { return peakMenu_; }
    QMenu* QuasiPeakMenu() const { return quasiMenu_; }
    // "Save to File" of the peak lists (SavePeakstoFile1) and of the quasi-peak lists (SavetoFile2).
    QAction* SavePeaksEntry() const { return savePeaks_; }
    QAction* SaveQuasiPeaksEntry() const { return saveQuasiPeaks_; }

  private:
    void BuildMenus();
    void ConnectLists();
    void ConnectButtons();
    void ShowChosenSet(int set);
    // Runs a handler; nothing the engine throws leaves a slot.
    template <typename Handler>
    void Guarded(Handler handler);

    MainWindow& window_;
    RunStrip& strip_;
    PeakListsPanel& lists_;
    MeasurementChartButtons& buttons_;
    MeasurementContext& m_;
    QMenu* peakMenu_ = nullptr;          // PopupMenu of ListBox1 / ListBox7
    QMenu* quasiMenu_ = nullptr;         // PopupMenu of ListBox2 / ListBox8
    QAction* considerDrift_ = nullptr;   // Meassure1
    QAction* ignoreDrift_ = nullptr;     // Measure21
    QAction* savePeaks_ = nullptr;       // SavePeakstoFile1
    QAction* saveQuasiPeaks_ = nullptr;  // SavetoFile2
    int busy_ = 0;
};

}  // namespace quorvel
