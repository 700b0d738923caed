/*
 * Serves the editor table to Qt views, shifting rows by one so the table's header row 0 feeds the
 * horizontal header and its rows 1.. become model rows 0... The model caches its row and column
 * counts. Since the table emits nothing, Sync or Reset must run after each change so the cached
 * counts catch up before a view asks again.
 */
#include "datafiles/ui/table_grid_model.h"

#include "datafiles/table_document.h"

namespace quorvel {

// A table with only a header row, or with no rows, gives 0 model rows rather than a negative
// count.
TableGridModel::TableGridModel(TableDocument& table, QObject* parent)
    : QAbstractTableModel(parent),
      table_(table),
      rows_(std::max(table.RowCount() - 1, 0)),
      cols_(table.ColCount()) {}

int TableGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TableGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return table_.Cell(index.column(), TableRow(index));
        case kCellColourRole:
            return table_.CellColour(index.column(), TableRow(index));
        default:
            return {};
    }
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const QString text = value.toString();
    // Unchanged text still reports success, but it writes nothing and emits no dataChanged, so a
    // cell editor closed without typing leaves the table untouched.
    if (table_.Cell(index.column(), TableRow(index)) == text) return true;
    table_.SetCell(index.column(), TableRow(index), text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return table_.Cell(section, 0);
    return QString();
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The row labels ("Freq1", "SEG1") name the rows; they are not typed over.
    if (index.column() == 0) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TableGridModel::Sync() {
    const int rows = std::max(table_.RowCount() - 1, 0);
    const int cols = table_.ColCount();
    // Fewer rows or a different column count cannot be expressed as an insert, so the model is
    // reset; for example, a table shrinking from 5 rows to 3 resets.
    if (cols != cols_ || rows < rows_) {
        Reset();
        return;
    }
    // For example, a table growing from 3 rows to 5 inserts model rows 2 to 3 (table rows 3 to 4):
    // rows_ is 2 and rows is 4.
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
    // Every cell and header is marked as changed, because the table gives no hint of which cells
    // changed.
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    if (cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
}

void TableGridModel::Reset() {
    beginResetModel();
    rows_ = std::max(table_.RowCount() - 1, 0);
    cols_ = table_.ColCount();
    endResetModel();
}

}  // namespace quorvel
