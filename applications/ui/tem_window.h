#pragma once

// The EN 61000-4-20 window ("Form22", caption "EN 61000-4-20 Mode"): the geometry and the
// single-point calculator's boxes, "Calculate Set1"/"Calculate Set2" over the main chart's
// reference traces, "ignore Z" and "split up vert/horiz" with the two coloured panels that name
// what the corrected sets show. Made once at start-up; closing it ends the mode (Closed).

#include <QWidget>

#include <array>

#include "applications/tem_mode.h"
#include "applications/tem_package_boxes.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

class TemWindow : public QWidget, public TemPackageBoxes {
    Q_OBJECT
  public:
    TemWindow(CoreContext& core, ChartModel& chart, Wired<PeakLists, NoPeakLists>& peaks,
              QWidget* parent = nullptr);

    TemMode& Mode() { return mode_; }

    // TemPackageBoxes
    QString BoxText(const QString& objectName) const override;
    bool SetBoxText(const QString& objectName, const QString& text) override;
    void SetPackageCaption(const QString& caption) override;

  signals:
    // The window was closed ("Exit Mode" or its close box): the mode ends.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void Button1Click();  // "Calculate Set1"
    void Button3Click();  // "Calculate Set2"
    void Button4Click();  // "Calculate " (single point)
    void Button2Click();  // "Exit Mode"
    void CheckBox1Click();
    void CheckBox2Click();
    void ShowSplitPanels(bool split);
    void CalculateSet(int set);
    TemGeometryTexts GeometryTexts() const;
    QLineEdit* Box(const QString& objectName) const;

    TemMode mode_;
    ChartModel& chart_;
    QLineEdit* edit3_ = nullptr;    // "Distance EUT Antenna [m]"
    QLineEdit* edit2_ = nullptr;    // "Antenna above ground [m]"
    QLineEdit* edit1_ = nullptr;    // "EUT height above ground [m]"
    QLineEdit* edit4_ = nullptr;    // "Septum height[m]"
    QLineEdit* edit10_ = nullptr;   // "TemFactor"
    QLineEdit* edit8_ = nullptr;    // "f[kHz]"
    QLineEdit* edit6_ = nullptr;    // "X[dBuV]"
    QLineEdit* edit9_ = nullptr;    // "Y[dBuV]"
    QLineEdit* edit5_ = nullptr;    // "Z[dBuV]"
    QLineEdit* edit7_ = nullptr;    // the single point's result
    QLabel* zLabel_ = nullptr;      // Label5 "Z[dBuV]"
    QCheckBox* ignoreZ_ = nullptr;  // CheckBox1
    QCheckBox* split_ = nullptr;    // CheckBox2
    QLabel* panel1_ = nullptr;      // Set1 colour
    QLabel* panel3_ = nullptr;      // Set2 colour
};

}  // namespace quorvel
