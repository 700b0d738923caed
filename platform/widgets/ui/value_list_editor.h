// The two-column key/value grid on screen. It shows a ValueListModel: keys are never edited;
// a value is typed, picked from the row's list, or asked for with the row's "..." button;
// read-only rows accept only their list or button; hidden rows take no space, and a row one pixel
// high (a separator) is out of reach: the arrow keys pass it, a click makes it no current row.
//
// The current cell is always a value cell: the key column only names its row. The grid takes the
// focus with a value cell current (the row it had, else its first row), a click on a key makes
// its row's value current, and the current row stays where it was when the rows change (a run
// restyles the file rows, a language renames the keys).
//
// A typed key opens the cell's editor with the key in place of the value; F2 and a double click
// open it with the value kept and the cursor after it. A click on the current cell opens its
// editor at once with the value kept and selected whole (the cursor after it), so a key typed
// right after the click takes the place of the value, however soon it comes; a double click on
// the current cell leaves the cursor after the value. A pick row's list drops down on Alt+Down,
// F4, Enter or Return (and on Space in a row that takes no typing); the arrow keys move in it,
// Return or a click picks the entry, which is the row's value at once, and Escape closes the list
// and the cell's editor, leaving the value as it was. A pick row's value changes only by a pick
// or by typing: the wheel over its closed box is the grid's wheel, and where the row takes no
// typing the arrow keys move between the rows and a typed key does nothing. What is typed into a
// row that also has a list is taken as typed (no entry completes it); a key typed where no value
// takes it does nothing.
//
// The grid is one stop of the Tab key: Tab and Shift+Tab leave it for the next or previous
// control, the arrow keys move between its cells. Tab or Shift+Tab in an open cell editor takes
// the value typed or picked there and leaves the grid the same way; in a "..." row Tab goes from
// the text to the button first.
#pragma once

#include <QPointer>
#include <QTableView>

#include "platform/widgets/value_list_model.h"

class QLineEdit;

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
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
  protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    void ApplyRowLayout();
    // Takes the value of the open cell editor, if any, and closes it; the grid keeps the focus.
    void TakeOpenEditorValue();
    // The value cell of the view row as the current cell, its row selected; false when the row
    // is out of reach.
    bool MakeValueCurrent(int viewRow);
    // The first view row the user can reach; -1 when there is none.
    int FirstReachableRow() const;

    ValueListModel& rows_;
    ValueListTableModel* table_;
    // The value cell a click on the current cell opens once the click is over.
    QPersistentModelIndex clickedCell_;
    // The text of an editor a click opened, until a key or a second press on it: the double click
    // that began with that click leaves the cursor after the value. Held as an object: the filter
    // still sees the editor while it is destroyed, when it is no QLineEdit any more.
    QPointer<QObject> clickOpened_;
    int pressesSinceClick_ = 0;
    // The current view row while the model is reset, to be current again after it.
    int keptRow_ = -1;
};

}  // namespace quorvel
