#include "platform/widgets/ui/value_list_editor.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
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
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int row = index.row() + 1;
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
                auto* combo = new QComboBox(parent);
                combo->setEditable(!readOnly);
                combo->addItems(rows_.PickList(row));
                if (!readOnly && rows_.MaxLength(row) > 0)
                    combo->lineEdit()->setMaxLength(rows_.MaxLength(row));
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

}  // namespace

ValueListEditor::ValueListEditor(ValueListModel& rows, QWidget* parent)
    : QTableView(parent), rows_(rows), table_(new ValueListTableModel(rows, this)) {
    table_->Committed = [this](int row) { emit ValueCommitted(row); };
    setModel(table_);
    setItemDelegateForColumn(1, new ValueDelegate(rows_, this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);  // separator rows are 1 px high
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid; the arrow keys move between the cells.
    setTabKeyNavigation(false);
    connect(&rows_, &ValueListModel::LayoutChanged, this, &ValueListEditor::ApplyRowLayout);
    ApplyRowLayout();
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
