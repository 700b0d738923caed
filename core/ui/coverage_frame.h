#pragma once

// The RF coverage frame (Frame141) inside the main window: its settings grid (ValueListEditor2),
// the resolution and point-count read-outs and the latch button. The coverage mode shows it over
// the EMC controls; what it does is the coverage application's.

#include <QFrame>

#include "core/app_state.h"
#include "platform/widgets/value_list_model.h"

class QComboBox;
class QLineEdit;

namespace quorvel {

class ValueListEditor;

class CoverageFrame : public QFrame {
    Q_OBJECT
  public:
    explicit CoverageFrame(QWidget* parent = nullptr);

    ValueListModel& Rows() { return rows_; }
    // Empties the grid and appends its rows with the pick lists.
    void FillRows(const FilePickLists& files);
    // Resolution and point count from the interval, speed and length boxes.
    void UpdateReadOuts();

  private:
    ValueListModel rows_;
    ValueListEditor* grid_;
    QComboBox* interval_;    // ComboBox2, ms
    QComboBox* speed_;       // ComboBox1, km/h
    QComboBox* length_;      // ComboBox3, km
    QLineEdit* resolution_;  // Edit1
    QLineEdit* points_;      // Edit2
};

}  // namespace quorvel
