// How the editor's grid cells are edited and drawn: the five pick-list boxes ComboBox1 to
// ComboBox5 float over the attenuation, preamplifier, detector, bandwidth and window cells of a
// segment table when such a cell becomes current; typed characters never reach the preamplifier
// and detector cells as text; data cells are drawn bold in their cell colour.
//
// A pick-list cell is only ever edited in its box, whether it became current, took a typed key, F2
// or a double click: it takes a word of its list, or for the attenuation a whole number of
// decibels, never free text. A box starts from the cell's text (a word not in its list shows
// greyed) and writes into its cell only when the user picked an entry: at once for every box but
// ComboBox4, which writes when it loses the focus. A box that closes without a pick (the user
// clicked elsewhere, Escape, the table was replaced) writes nothing.
//
// Typing into an open box picks by the whole typed text: the entry spelled so (any letter case) is
// selected and written when the box closes (Tab, Return, a click elsewhere); in the attenuation
// box a whole number is taken as well. Backspace takes the last character back. A typed text that
// spells nothing the cell takes leaves the box as it was before the typing, so the cell keeps its
// word. Delete, and Backspace with nothing typed, empty the cell.
#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>
#include <array>

class QComboBox;
class QKeyEvent;

namespace quorvel {

struct EditorState;

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    // boxes: ComboBox1 .. ComboBox5, children of the grid's viewport, kept hidden between showings.
    GridCellDelegate(const EditorState& editor, std::array<QComboBox*, 5> boxes, bool receiverEdition,
                     QObject* parent = nullptr);

    // The box of a grid column; nullptr for a column without one.
    QComboBox* BoxOfColumn(int column) const;
    // Columns whose typed characters are dropped: the row labels ("Freq1", "SEG1"), which are no
    // data, and the preamplifier and detector cells.
    static bool BlocksTyping(int column) { return column == 0 || column == 6 || column == 7; }
    QComboBox* OpenBox() const { return openBox_; }
    // The cell the open box edits; invalid while no box is open.
    QModelIndex OpenIndex() const { return openBox_ != nullptr ? QModelIndex(openIndex_) : QModelIndex(); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    bool IsBox(const QWidget* widget) const;
    void Picked(QComboBox* box);
    // A key typed into the open box: true when it was taken as part of the typed text.
    bool TypeIntoBox(QComboBox* box, const QKeyEvent& key);

    const EditorState& editor_;
    std::array<QComboBox*, 5> boxes_;
    bool receiverEdition_;
    mutable QComboBox* openBox_ = nullptr;
    mutable QPersistentModelIndex openIndex_;
    // The text typed into the open box, and the box's entry and pick state before the typing.
    mutable QString typed_;
    // A typed number the attenuation list does not hold, which the cell takes at the pick.
    mutable QString typedNumber_;
    int entryBeforeTyping_ = -1;
    bool pickedBeforeTyping_ = false;
    QString numberBeforeTyping_;
    QString placeholderBeforeTyping_;
};

// The editor's grid. A pick-list cell's box opens as the cell becomes current; when Tab or Return
// leaves a cell editor, Qt then edits the new current cell as well, and finding no editor among
// the persistent ones it would try to open a second one on top of the box ("edit: editing
// failed"). Here the open box counts as the cell's editor.
//
// A typed key opens a text cell's editor with the key in place of the text; F2 and a double click
// open it with the text kept and the cursor after it.
//
// Tab and Shift+Tab move from data cell to data cell as in a spreadsheet, with or without an open
// cell editor (whose value is taken), passing the row labels of column 0 by; Tab on the last cell
// and Shift+Tab on the first leave the grid for the window's next or previous control instead of
// going round again (Ctrl+End and Ctrl+Home take there at once).
class EditorGridView : public QTableView {
    Q_OBJECT
  public:
    explicit EditorGridView(QWidget* parent = nullptr) : QTableView(parent) {}
    void SetCellDelegate(GridCellDelegate* delegate);
    using QTableView::edit;

  protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    // True when Tab (next) or Shift+Tab from the current cell would go round to the other end.
    bool AtLastStop(bool next);

    GridCellDelegate* cellDelegate_ = nullptr;
};

}  // namespace quorvel
