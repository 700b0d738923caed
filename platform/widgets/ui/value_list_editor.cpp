#include "platform/widgets/ui/value_list_editor.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

namespace quorvel {

// Adapts the rows to Qt's item views: view row i shows grid row i + 1.
class ValueListTableModel : public QAbstractTableModel {
  public:
    explicit ValueListTableModel(ValueListModel& rows, QObject* parent)
        : QAbstractTableModel(parent), rows_(rows) {
        connect(&rows_, &ValueListModel::ValueChanged, this, [this](int row) {
            const QModelIndex cell = index(row - 1, 1);
            emit dataChanged(cell, cell);
        });
        connect(&rows_, &ValueListModel::LayoutChanged, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_.RowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        const int row = index.row() + 1;
        return index.column() == 0 ? rows_.Key(row) : rows_.Value(row);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return section == 0 ? rows_.KeyTitle() : rows_.ValueTitle();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const int row = index.row() + 1;
        // A row one pixel high (a separator, a row a window keeps out of sight) shows nothing to
        // reach: the arrow keys pass it and it takes no key.
        const int height = rows_.RowHeight(row);
        if (height != ValueListModel::kDefaultHeight && height <= 1) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A read-only row still takes a value from its list or its button.
        if (index.column() == 1 && (!rows_.ReadOnly(row) || rows_.Style(row) != EditStyle::Simple))
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.column() != 1 || role != Qt::EditRole) return false;
        const int row = index.row() + 1;
        rows_.SetValue(row, value.toString());
        emit Committed(row);
        return true;
    }

    std::function<void(int)> Committed = [](int) {};

  private:
    ValueListModel& rows_;
};

namespace {

// A line edit with a "..." button beside it, for rows whose value comes from a dialog.
class EllipsisEditor : public QWidget {
  public:
    EllipsisEditor(QWidget* parent, bool readOnly) : QWidget(parent), edit(new QLineEdit(this)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit->setReadOnly(readOnly);
        button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        layout->addWidget(edit, 1);
        layout->addWidget(button);
        setFocusProxy(edit);
    }
    QLineEdit* edit;
    QToolButton* button;

  protected:
    // A read-only text takes no typed key, and the key goes no further: the grid would take it
    // for a search and move to another row.
    void keyPressEvent(QKeyEvent* event) override {
        if (edit->isReadOnly() && !event->text().isEmpty() && event->text().front().isPrint()) {
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    // Tab goes from the text to "...", Shift+Tab back; past them the grid's own rule (leave it).
    bool focusNextPrevChild(bool next) override {
        if (next && edit->hasFocus() && button->isEnabled()) {
            button->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (!next && button->hasFocus()) {
            edit->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        return QWidget::focusNextPrevChild(next);
    }
};

// A pick row's drop-down. It tells a pick from its list (Return, a click on an entry) from a
// step through the closed box (arrow keys where the row takes typing), which only changes the
// text in the cell, and a list closed with Escape from a list closed by a pick. The wheel over
// the closed box is the grid's: it steps no entry, or the next click would take one the user
// never picked.
class PickBox : public QComboBox {
  public:
    explicit PickBox(QWidget* parent) : QComboBox(parent) {
        // Escape closes the list before the box sees a key; the list's view sees it first.
        view()->installEventFilter(this);
    }
    // The list has just closed (Qt reports a pick from it right after closing it).
    bool ListJustClosed() const { return listClosed_; }
    std::function<void()> ListEscaped = [] {};

    void showPopup() override {
        listClosed_ = false;
        escaped_ = false;
        QComboBox::showPopup();
    }
    void hidePopup() override {
        const bool shown = view()->isVisible();
        QComboBox::hidePopup();
        listClosed_ = shown;
        if (shown && escaped_) {
            escaped_ = false;
            ListEscaped();
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view() &&
            (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress))
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) escaped_ = true;
        return QComboBox::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        listClosed_ = false;
        if (!isEditable() && !(event->modifiers() & Qt::AltModifier)) {
            // A box that takes no typing steps no entry either: its arrow keys are the grid's
            // (they move between the rows), and a typed key does nothing (no search of the list).
            switch (event->key()) {
                case Qt::Key_Up:
                case Qt::Key_Down:
                case Qt::Key_PageUp:
                case Qt::Key_PageDown:
                case Qt::Key_Home:
                case Qt::Key_End:
                    event->ignore();
                    return;
                default:
                    break;
            }
            if (event->key() != Qt::Key_Space && !event->text().isEmpty() &&
                event->text().front().isPrint()) {
                event->accept();
                return;
            }
        }
        QComboBox::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        listClosed_ = false;
        QComboBox::mousePressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override {
        listClosed_ = false;
        QWidget* cells = parentWidget();  // the grid's viewport
        if (cells == nullptr) {
            event->ignore();
            return;
        }
        QWheelEvent toGrid(cells->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                           event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                           event->phase(), event->inverted(), event->source());
        QCoreApplication::sendEvent(cells, &toGrid);
        event->setAccepted(toGrid.isAccepted());
    }

  private:
    bool listClosed_ = false;
    bool escaped_ = false;
};

// The line edit an editor types into; nullptr for one that takes no typing.
QLineEdit* TextOf(QWidget* editor) {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->lineEdit();
    QWidget* focus = editor;
    while (focus != nullptr && focus->focusProxy() != nullptr) focus = focus->focusProxy();
    return qobject_cast<QLineEdit*>(focus);
}

class ValueDelegate : public QStyledItemDelegate {
  public:
    ValueDelegate(ValueListModel& rows, ValueListEditor* view)
        : QStyledItemDelegate(view), rows_(rows), view_(view) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const int row = index.row() + 1;
        const bool readOnly = rows_.ReadOnly(row);
        switch (rows_.Style(row)) {
            case EditStyle::PickList: {
                auto* combo = new PickBox(parent);
                combo->setEditable(!readOnly);
                combo->addItems(rows_.PickList(row));
                if (!readOnly) {
                    // What is typed is the value: no entry completes it ("1" is not "120000").
                    combo->setCompleter(nullptr);
                    if (rows_.MaxLength(row) > 0) combo->lineEdit()->setMaxLength(rows_.MaxLength(row));
                }
                // A pick from the list is the value at once; Escape in the list leaves the cell
                // as it was. Either way the grid has the keys again.
                auto* self = const_cast<ValueDelegate*>(this);
                QObject::connect(combo, &QComboBox::activated, self, [self, combo] {
                    if (!combo->ListJustClosed()) return;
                    emit self->commitData(combo);
                    emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
                });
                combo->ListEscaped = [self, combo] {
                    emit self->closeEditor(combo, QAbstractItemDelegate::RevertModelCache);
                };
                return combo;
            }
            case EditStyle::Ellipsis: {
                auto* editor = new EllipsisEditor(parent, readOnly);
                if (rows_.MaxLength(row) > 0) editor->edit->setMaxLength(rows_.MaxLength(row));
                QObject::connect(editor->button, &QToolButton::clicked, view_,
                                 [view = view_, row] { emit view->EditButtonClicked(row); });
                return editor;
            }
            case EditStyle::Simple:
                break;
        }
        auto* edit = new QLineEdit(parent);
        if (rows_.MaxLength(row) > 0) edit->setMaxLength(rows_.MaxLength(row));
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString value = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int at = combo->findText(value);
            if (at >= 0)
                combo->setCurrentIndex(at);
            else if (combo->isEditable())
                combo->setEditText(value);
            else
                combo->setCurrentIndex(-1);
            // As in every text cell: a typed key replaces the value (the grid puts the cursor at
            // the end when F2 or the mouse opened the editor).
            if (combo->isEditable()) combo->lineEdit()->selectAll();
        } else if (auto* ellipsis = dynamic_cast<EllipsisEditor*>(editor)) {
            ellipsis->edit->setText(value);
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(value);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        QString value;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (!combo->isEditable() && combo->currentIndex() < 0) return;  // nothing picked
            value = combo->currentText();
        } else if (auto* ellipsis = dynamic_cast<EllipsisEditor*>(editor)) {
            if (ellipsis->edit->isReadOnly()) return;  // its value comes from the button's dialog
            value = ellipsis->edit->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            value = edit->text();
        } else {
            return;
        }
        if (value != index.data(Qt::EditRole).toString()) model->setData(index, value, Qt::EditRole);
    }

  private:
    ValueListModel& rows_;
    ValueListEditor* view_;
};

// Keeps the current cell in the value column, whatever makes a cell current (a click on a key,
// the arrow keys, the item view taking the focus): a key typed on a key cell would go nowhere.
class ValueColumnSelection : public QItemSelectionModel {
  public:
    using QItemSelectionModel::QItemSelectionModel;
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        QItemSelectionModel::setCurrentIndex(index.column() == 0 ? index.siblingAtColumn(1) : index, command);
    }
};

}  // namespace

ValueListEditor::ValueListEditor(ValueListModel& rows, QWidget* parent)
    : QTableView(parent), rows_(rows), table_(new ValueListTableModel(rows, this)) {
    table_->Committed = [this](int row) { emit ValueCommitted(row); };
    setModel(table_);
    QItemSelectionModel* plain = selectionModel();
    setSelectionModel(new ValueColumnSelection(table_, this));
    delete plain;
    // The rows change as a whole (a run restyles the file rows, a language renames the keys): the
    // current row stays current.
    connect(table_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (currentIndex().isValid()) keptRow_ = currentIndex().row();
    });
    connect(table_, &QAbstractItemModel::modelReset, this, [this] {
        if (keptRow_ >= 0 && keptRow_ < model()->rowCount() && MakeValueCurrent(keptRow_)) keptRow_ = -1;
    });
    setItemDelegateForColumn(1, new ValueDelegate(rows_, this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);  // separator rows are 1 px high
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the current cell opens its editor too (edit()), at once: not with the item view's
    // delay for a double click, in which every key typed is lost.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid; the arrow keys move between the cells.
    setTabKeyNavigation(false);
    connect(&rows_, &ValueListModel::LayoutChanged, this, &ValueListEditor::ApplyRowLayout);
    ApplyRowLayout();
}

bool ValueListEditor::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == SelectedClicked) {
        // The click on the current cell: its editor opens as soon as the click is over
        // (mouseReleaseEvent), with nothing pending that could drop a key.
        const Qt::ItemFlags flags = index.isValid() ? model()->flags(index) : Qt::NoItemFlags;
        if (state() == EditingState || !flags.testFlag(Qt::ItemIsEditable) ||
            !flags.testFlag(Qt::ItemIsEnabled))
            return false;
        clickedCell_ = index;
        return true;
    }
    const bool wasOpen = indexWidget(index) != nullptr;
    if (!QTableView::edit(index, trigger, event)) return false;
    // A typed key has replaced the value; F2, the mouse and the drop-down keys open the value for
    // editing, with the cursor after it.
    if (!wasOpen && trigger != AnyKeyPressed)
        if (QLineEdit* text = TextOf(indexWidget(index))) {
            text->deselect();
            text->end(false);
        }
    return true;
}

void ValueListEditor::mouseReleaseEvent(QMouseEvent* event) {
    clickedCell_ = QPersistentModelIndex();
    QTableView::mouseReleaseEvent(event);
    const QModelIndex cell = clickedCell_;
    clickedCell_ = QPersistentModelIndex();
    if (!cell.isValid() || !QTableView::edit(cell, AllEditTriggers, nullptr)) return;
    // The value kept and selected whole: the next key takes its place, as on a row just chosen,
    // and the cursor stands after it.
    QLineEdit* text = TextOf(indexWidget(cell));
    if (text == nullptr) return;
    text->selectAll();
    text->installEventFilter(this);
    clickOpened_ = text;
    pressesSinceClick_ = 0;
}

bool ValueListEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != nullptr && watched == clickOpened_.data()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                ++pressesSinceClick_;
                break;
            case QEvent::MouseButtonDblClick:
                // The second click of a double click on the current cell, whose first click opened
                // the editor: as every double click, it leaves the cursor after the value (not a
                // word of it selected).
                if (auto* text = qobject_cast<QLineEdit*>(watched);
                    text != nullptr && pressesSinceClick_ <= 1) {
                    text->deselect();
                    text->end(false);
                    clickOpened_ = nullptr;
                    return true;
                }
                clickOpened_ = nullptr;
                break;
            case QEvent::KeyPress:
                clickOpened_ = nullptr;
                break;
            default:
                break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void ValueListEditor::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Tab, Shift+Tab or the program brings the focus: a value cell is current and shows it. (A
    // click makes the cell it lands on current itself.)
    if (event->reason() == Qt::MouseFocusReason) return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isSelected(current)) return;
    const int wanted = current.isValid() ? current.row() : keptRow_;
    if (MakeValueCurrent(wanted) || MakeValueCurrent(FirstReachableRow())) keptRow_ = -1;
}

bool ValueListEditor::MakeValueCurrent(int viewRow) {
    const QModelIndex cell = model()->index(viewRow, 1);
    if (!cell.isValid() || isRowHidden(viewRow) || !model()->flags(cell).testFlag(Qt::ItemIsEnabled))
        return false;
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

int ValueListEditor::FirstReachableRow() const {
    for (int row = 0; row < model()->rowCount(); ++row)
        if (!isRowHidden(row) && model()->flags(model()->index(row, 1)).testFlag(Qt::ItemIsEnabled))
            return row;
    return -1;
}

void ValueListEditor::keyPressEvent(QKeyEvent* event) {
    // A pick row's list drops down from the keyboard as a drop-down's does: Alt+Down, F4, Enter
    // (Space too, where the row takes no typing: the closed box opens its list on Space).
    const QModelIndex current = currentIndex();
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier);
    const bool drop = altDown || (event->key() == Qt::Key_F4 && !event->modifiers()) ||
                      event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (drop && state() != EditingState && current.isValid() && current.column() == 1 &&
        rows_.Style(current.row() + 1) == EditStyle::PickList &&
        model()->flags(current).testFlag(Qt::ItemIsEditable)) {
        event->accept();
        if (edit(current, EditKeyPressed, nullptr))
            if (auto* combo = qobject_cast<QComboBox*>(indexWidget(current))) combo->showPopup();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ValueListEditor::keyboardSearch(const QString&) {
    // A key typed where no value takes it does nothing: the item view's search would make another
    // row current, and the next key would replace that row's value.
}

bool ValueListEditor::focusNextPrevChild(bool next) {
    TakeOpenEditorValue();
    // Not the item view's own step from cell to cell.
    return QWidget::focusNextPrevChild(next);
}

void ValueListEditor::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab and Shift+Tab in a cell editor: the delegate has taken the value; the focus leaves the
    // grid instead of going on to the next cell.
    const bool tab = hint == QAbstractItemDelegate::EditNextItem;
    const bool backTab = hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, tab || backTab ? QAbstractItemDelegate::NoHint : hint);
    if (tab || backTab) QWidget::focusNextPrevChild(tab);
}

void ValueListEditor::TakeOpenEditorValue() {
    if (state() != EditingState) return;
    QWidget* editor = indexWidget(currentIndex());
    if (editor == nullptr) return;
    commitData(editor);
    // The grid takes the focus before the editor goes, so that hiding the editor does not send
    // the focus on to another control.
    setFocus(Qt::OtherFocusReason);
    if (QWidget* still = indexWidget(currentIndex())) closeEditor(still, QAbstractItemDelegate::NoHint);
}

void ValueListEditor::ApplyRowLayout() {
    const int defaultHeight = verticalHeader()->defaultSectionSize();
    for (int row = 1; row <= rows_.RowCount(); ++row) {
        const int height = rows_.RowHeight(row);
        setRowHidden(ViewRow(row), rows_.Hidden(row) || height == 0);
        setRowHeight(ViewRow(row),
                     height == ValueListModel::kDefaultHeight || height == 0 ? defaultHeight : height);
    }
}

}  // namespace quorvel
