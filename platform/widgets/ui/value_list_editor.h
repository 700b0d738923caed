// The two-column key/value grid on screen. It shows a ValueListModel: keys are never edited;
// a value is typed, picked from the row's list, or asked for with the row's "..." button;
// read-only rows accept only their list or button; hidden rows take no space.
//
// A typed key opens the cell's editor with the key in place of the value; F2, a double click and
// a click on the current cell open it with the value kept and the cursor after it. A pick row's
// list drops down on Alt+Down, F4, Enter or Return (and on Space in a row that takes no typing);
// the arrow keys move in it, Return or a click picks the entry, which is the row's value at once,
// and Escape closes the list and the cell's editor, leaving the value as it was. What is typed
// into a row that also has a list is taken as typed (no entry completes it); a key typed where
// no value takes it does nothing.
//
// The grid is one stop of the Tab key: Tab and Shift+Tab leave it for the next or previous
// control, the arrow keys move between its cells. Tab or Shift+Tab in an open cell editor takes
// the value typed or picked there and leaves the grid the same way; in a "..." row Tab goes from
// the text to the button first.
#pragma once

#include <QTableView>

#include "platform/widgets/value_list_model.h"

namespace quorvel {

class ValueListTableModel;

class ValueListEditor : public QTableView {
    Q_OBJECT
  public:
    explicit ValueListEditor(ValueListModel& rows, QWidget* parent = nullptr);

    using QTableView::edit;
    ValueListModel& Rows() { return rows_; }
    // The view row that shows a grid row (grid rows count from 1).
    static int ViewRow(int row) { return row - 1; }
    void keyboardSearch(const QString& search) override;

  signals:
    // The user committed a new value in a row (the value is already in the model).
    void ValueCommitted(int row);
    // The "..." button of an ellipsis row was pressed.
    void EditButtonClicked(int row);

  protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
  protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    void ApplyRowLayout();
    // Takes the value of the open cell editor, if any, and closes it; the grid keeps the focus.
    void TakeOpenEditorValue();

    ValueListModel& rows_;
    ValueListTableModel* table_;
};

}  // namespace quorvel
