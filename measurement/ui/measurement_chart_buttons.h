#pragma once

// The measurement's controls that stand with the chart: "Clr Zero" (the zero compensation),
// "Displ. Peaks" and "Clr Peaks" in the row of chart buttons, "MaxFilter" among the chart's
// switches, and the fader page of the right-hand panel's page control ("fade", "clr", "clear
// last"). Built here; the chart panel puts the row's controls in their places in its row
// (ChartPanel's constructor) and app/ places the fader page (MainArea::FaderTab). The measurement
// window and the peak list window hand the clicks to the engine; the main chart reads the fader
// boxes while it zooms.

#include <QObject>
#include <QPointer>

#include <array>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class QWidget;

namespace quorvel {

class MeasurementChartButtons : public QObject {
    Q_OBJECT
  public:
    MeasurementChartButtons();
    // The controls go with the window that holds them; those never placed go here.
    ~MeasurementChartButtons() override;

    // "Clr Zero", "Displ. Peaks" and "Clr Peaks", in their order in the chart's row of buttons.
    std::array<QWidget*, 3> RowButtons() const;
    // "MaxFilter", the first of the chart's switches.
    QWidget* MaxFilterBox() const;
    // TabSheet2 "Fader", for MainWindow::PlaceArea.
    QWidget* FaderTab() const;

    // Read by the peak evaluation.
    bool MaxFilterTicked() const;
    // "fade" and "clr": what a drag on the chart does to the fade ranges. Ticked here, no click
    // is signalled.
    bool FadeTicked() const;
    bool ClearFadeTicked() const;
    void SetFadeTicked(bool ticked);
    void SetClearFadeTicked(bool ticked);

  signals:
    // The user's clicks.
    void ClearZeroClicked();
    void DisplayPeaksClicked();
    void ClearPeaksClicked();
    void FadeClicked(bool ticked);
    void ClearFadeClicked(bool ticked);
    void ClearLastFadeClicked();

  private:
    QPushButton* clearZero_ = nullptr;      // Button23 "Clr Zero"
    QPushButton* displayPeaks_ = nullptr;   // Button8 "Displ. Peaks"
    QPushButton* clearPeaks_ = nullptr;     // Button6 "Clr Peaks"
    QCheckBox* maxFilter_ = nullptr;        // CheckBox3 "MaxFilter"
    QWidget* faderTab_ = nullptr;           // TabSheet2 "Fader"
    QCheckBox* fade_ = nullptr;             // CheckBox36 "fade"
    QCheckBox* clearFade_ = nullptr;        // CheckBox38 "clr"
    QPushButton* clearLastFade_ = nullptr;  // Button14 "clear last"
    std::array<QPointer<QWidget>, 5> widgets_;
};

}  // namespace quorvel
