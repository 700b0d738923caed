#include "datafiles/ui/grid_cell_delegate.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

#include "core/number_format.h"
#include "datafiles/editor_state.h"
#include "datafiles/ui/table_grid_model.h"
#include "platform/chart/chart_colours.h"

namespace quorvel {

namespace {
constexpr const char* kPicked = "picked";

// The attenuation column takes, besides its list's words, any whole number of decibels, as the
// measurement reader does.
bool TakesTypedNumber(int column) {
    return column == 5;
}

bool IsWholeNumber(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127) return false;
    return ParsePlainInt(text).has_value();
}
}  // namespace

GridCellDelegate::GridCellDelegate(const EditorState& editor, std::array<QComboBox*, 5> boxes,
                                   bool receiverEdition, QObject* parent)
    : QStyledItemDelegate(parent), editor_(editor), boxes_(boxes), receiverEdition_(receiverEdition) {
    for (QComboBox* box : boxes_) {
        connect(box, &QComboBox::activated, this, [this, box] { Picked(box); });
        // The delegate filters the box's keys for the cells that take no typing, also while the
        // box is not an open cell editor.
        box->installEventFilter(this);
    }
}

QComboBox* GridCellDelegate::BoxOfColumn(int column) const {
    const int list = PickListOfColumn(column, receiverEdition_);
    return list == 0 ? nullptr : boxes_[static_cast<size_t>(list - 1)];
}

bool GridCellDelegate::IsBox(const QWidget* widget) const {
    for (QComboBox* box : boxes_)
        if (box == widget) return true;
    return false;
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    // A pick-list cell is edited in its box, however the editing starts: the cell takes what its
    // list (and, for the attenuation, a whole number) allows, never free text.
    if (QComboBox* box = BoxOfColumn(index.column())) {
        if (box->parentWidget() != parent) box->setParent(parent);
        box->setProperty(kPicked, false);
        openBox_ = box;
        openIndex_ = index;
        typed_.clear();
        typedNumber_.clear();
        return box;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (!IsBox(editor)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    auto* box = static_cast<QComboBox*>(editor);
    // The box shows the cell's word; a word that is not in the list selects nothing and shows
    // greyed, so that the user sees what Delete would clear.
    // (The placeholder goes first: an empty one would select the first entry of a box showing none.)
    const QString word = index.data(Qt::EditRole).toString();
    box->setPlaceholderText(word);
    box->setCurrentIndex(box->findText(word, Qt::MatchExactly));
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (!IsBox(editor)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    auto* box = static_cast<QComboBox*>(editor);
    if (!box->property(kPicked).toBool()) return;
    // No entry: the typed number, or nothing (the cell was cleared).
    model->setData(index, box->currentIndex() < 0 ? typedNumber_ : box->currentText(), Qt::EditRole);
}

void GridCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    if (IsBox(editor)) {
        editor->setGeometry(option.rect);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void GridCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (!IsBox(editor)) {
        QStyledItemDelegate::destroyEditor(editor, index);
        return;
    }
    // The box stays, hidden, for its next showing.
    editor->hide();
    if (openBox_ == editor) {
        openBox_ = nullptr;
        openIndex_ = QPersistentModelIndex();
        typed_.clear();
        typedNumber_.clear();
    }
}

void GridCellDelegate::Picked(QComboBox* box) {
    if (box != openBox_) return;
    box->setProperty(kPicked, true);
    // The bandwidth box writes when it loses the focus; the others at once.
    if (box == boxes_[3]) return;
    emit commitData(box);
    emit closeEditor(box, QAbstractItemDelegate::NoHint);
}

void GridCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() < 1) return;
    if (editor_.EditorKind < editor_kind::kLimit || editor_.EditorKind > editor_kind::kAntenna) return;
    // Data cells: bold, in their cell colour (black until Verify&Show marks them).
    option->font.setBold(true);
    const QColor colour = ColourFromPlatformValue(index.data(TableGridModel::kCellColourRole).toInt());
    option->palette.setColor(QPalette::Text, colour);
    option->palette.setColor(QPalette::HighlightedText, colour);
}

bool GridCellDelegate::TypeIntoBox(QComboBox* box, const QKeyEvent& key) {
    const bool backspace = key.key() == Qt::Key_Backspace;
    const bool clear = key.key() == Qt::Key_Delete || (backspace && typed_.isEmpty());
    const bool printable = !key.text().isEmpty() && key.text().front().isPrint();
    if (clear) {
        // Delete, or Backspace with nothing typed: the cell is emptied, as a pick would write it.
        typed_.clear();
        typedNumber_.clear();
        box->setPlaceholderText(QString());
        box->setCurrentIndex(-1);
        Picked(box);
        return true;
    }
    if (!backspace && !printable) return false;
    if (typed_.isEmpty()) {
        entryBeforeTyping_ = box->currentIndex();
        pickedBeforeTyping_ = box->property(kPicked).toBool();
        numberBeforeTyping_ = typedNumber_;
        placeholderBeforeTyping_ = box->placeholderText();
    }
    if (backspace)
        typed_.chop(1);
    else
        typed_ += key.text();
    // Only the whole text picks: a first character must not pick "5" on the way to "50", nor
    // a search pick "10" for "1" and leave the rest of the typing to another editor.
    const int entry = typed_.isEmpty() ? -1 : box->findText(typed_, Qt::MatchFixedString);
    if (entry >= 0) {
        box->setCurrentIndex(entry);
        box->setProperty(kPicked, true);
        typedNumber_.clear();
    } else if (openIndex_.isValid() && TakesTypedNumber(openIndex_.column()) && IsWholeNumber(typed_)) {
        // A number the list does not hold shows greyed in the box until the cell takes it.
        box->setPlaceholderText(typed_);
        box->setCurrentIndex(-1);
        box->setProperty(kPicked, true);
        typedNumber_ = typed_;
    } else {
        box->setPlaceholderText(placeholderBeforeTyping_);
        box->setCurrentIndex(entryBeforeTyping_);
        box->setProperty(kPicked, pickedBeforeTyping_);
        typedNumber_ = numberBeforeTyping_;
    }
    return true;
}

bool GridCellDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (object == openBox_ && TypeIntoBox(openBox_, *key)) return true;
        // A closed detector or preamplifier box takes no typed characters, not even to search.
        if ((object == boxes_[0] || object == boxes_[1]) && !key->text().isEmpty() &&
            key->text().front().isPrint())
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void EditorGridView::SetCellDelegate(GridCellDelegate* delegate) {
    cellDelegate_ = delegate;
    setItemDelegate(delegate);
}

bool EditorGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (cellDelegate_ != nullptr && index.isValid() && index == cellDelegate_->OpenIndex()) {
        cellDelegate_->OpenBox()->setFocus();
        return true;
    }
    const bool wasOpen = indexWidget(index) != nullptr;
    if (!QTableView::edit(index, trigger, event)) return false;
    // A typed key has replaced the text; F2 and the mouse open it for editing, the cursor after it.
    if (!wasOpen && trigger != AnyKeyPressed)
        if (auto* text = qobject_cast<QLineEdit*>(indexWidget(index))) {
            text->deselect();
            text->end(false);
        }
    return true;
}

bool EditorGridView::focusNextPrevChild(bool next) {
    if (AtLastStop(next)) return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

void EditorGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The delegate has taken the editor's value; at the grid's end the focus leaves it.
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool leave = (next || hint == QAbstractItemDelegate::EditPreviousItem) && AtLastStop(next);
    QTableView::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
    if (leave) QWidget::focusNextPrevChild(next);
}

QModelIndex EditorGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if ((cursorAction != MoveNext && cursorAction != MovePrevious) || !current.isValid() ||
        model() == nullptr)
        return QTableView::moveCursor(cursorAction, modifiers);
    // Along the rows over the data cells (column 1 on); at either end the cell stays, and
    // AtLastStop then lets the focus leave the grid.
    const int lastCol = model()->columnCount(rootIndex()) - 1;
    const int lastRow = model()->rowCount(rootIndex()) - 1;
    if (lastCol < 1) return current;
    int row = current.row();
    int col = current.column();
    if (cursorAction == MoveNext) {
        if (col < lastCol) {
            col = std::max(col + 1, 1);
        } else if (row < lastRow) {
            col = 1;
            ++row;
        }
    } else if (col > 1) {
        --col;
    } else if (row > 0) {
        col = lastCol;
        --row;
    }
    return model()->index(row, col, rootIndex());
}

bool EditorGridView::AtLastStop(bool next) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return false;
    const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!to.isValid() || to == current) return true;
    const bool after =
        to.row() > current.row() || (to.row() == current.row() && to.column() > current.column());
    return after != next;
}

}  // namespace quorvel
