// The two-column key/value grid on screen. It shows a ValueListModel: keys are never edited;
// a value is typed, picked from the row's list, or asked for with the row's "..." button;
// read-only rows accept only their list or button; hidden rows take no space.
#pragma once

#include <QTableView>

#include "platform/widgets/value_list_model.h"

namespace quorvel {

class ValueListTableModel;

class ValueListEditor : public QTableView {
    Q_OBJECT
  public:
    explicit ValueListEditor(ValueListModel& rows, QWidget* parent = nullptr);

    ValueListModel& Rows() { return rows_; }
    // The view row that shows a grid row (grid rows count from 1).
    static int ViewRow(int row) { return row - 1; }

  signals:
    // The user committed a new value in a row (the value is already in the model).
    void ValueCommitted(int row);
    // The "..." button of an ellipsis row was pressed.
    void EditButtonClicked(int row);

  private:
    void ApplyRowLayout();

    ValueListModel& rows_;
    ValueListTableModel* table_;
};

}  // namespace quorvel
