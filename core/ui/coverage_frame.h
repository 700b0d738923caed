#pragma once

// The RF coverage frame (Frame141) inside the main window: its settings grid (ValueListEditor2),
// the resolution and point-count read-outs, the latch button, the GPS fix fields with their
// check boxes and the map of the fixes. The coverage mode shows it over the EMC controls; what it
// does is the coverage application's, and the GPS fix query fills the fix fields and the map.

#include <QFrame>

#include "core/app_state.h"
#include "platform/widgets/value_list_model.h"

class QCheckBox;
class QComboBox;
class QCPCurve;
class QCustomPlot;
class QLineEdit;

namespace quorvel {

class LabeledEdit;
class ValueListEditor;

// The fields of a GPS fix and the boxes the fix query reads.
struct CoverageGpsControls {
    LabeledEdit* utc = nullptr;           // LabeledEdit1 "UTC"
    LabeledEdit* status = nullptr;        // LabeledEdit2 "Status"
    LabeledEdit* date = nullptr;          // LabeledEdit3 "Date"
    LabeledEdit* speed = nullptr;         // LabeledEdit6 "Speed [km/h]"
    LabeledEdit* latDec = nullptr;        // LabeledEdit10 "Lat dec"
    LabeledEdit* lonDec = nullptr;        // LabeledEdit11 "Lon dec"
    LabeledEdit* ns = nullptr;            // LabeledEdit18 "NS"
    LabeledEdit* ew = nullptr;            // LabeledEdit19 "EW"
    QCheckBox* simulateMoving = nullptr;  // CheckBox1
    QCheckBox* beep = nullptr;            // CheckBox2
    QCheckBox* skipNonMoving = nullptr;   // CheckBox21
};

class CoverageFrame : public QFrame {
    Q_OBJECT
  public:
    explicit CoverageFrame(QWidget* parent = nullptr);

    ValueListModel& Rows() { return rows_; }
    // Empties the grid and appends its rows with the pick lists.
    void FillRows(const FilePickLists& files);
    // Resolution and point count from the interval, speed and length boxes.
    void UpdateReadOuts();

    const CoverageGpsControls& Gps() const { return gps_; }
    // "fix" on a green background, "nofix" on a red one.
    void SetFixStatus(const QString& text, bool fix);
    // One fix on the map (Series1 of Chart1): x longitude, y latitude, a red point without label.
    void AddMapPoint(double longitude, double latitude);
    QCustomPlot* Map() const { return map_; }
    QCPCurve* MapSeries() const { return track_; }

  private:
    ValueListModel rows_;
    ValueListEditor* grid_;
    QComboBox* interval_;    // ComboBox2, ms
    QComboBox* speed_;       // ComboBox1, km/h
    QComboBox* length_;      // ComboBox3, km
    QLineEdit* resolution_;  // Edit1
    QLineEdit* points_;      // Edit2
    CoverageGpsControls gps_;
    QCustomPlot* map_;  // Chart1
    QCPCurve* track_;   // Series1
};

}  // namespace quorvel
