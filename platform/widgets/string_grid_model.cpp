/*
 * Shows a StringGrid to Qt views as a flat table, reading a cell only when a view asks for it. The
 * grid is held by a bare pointer, so SetGrid or Reset must follow any change to it.
 */
#include "platform/widgets/string_grid_model.h"

#include "platform/widgets/string_grid.h"

namespace quorvel {

StringGridModel::StringGridModel(const StringGrid* grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

void StringGridModel::SetGrid(const StringGrid* grid) {
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

void StringGridModel::Reset() {
    beginResetModel();
    endResetModel();
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would be a cell's child, which a table has none of; a null grid shows as
    // empty.
    return parent.isValid() || grid_ == nullptr ? 0 : grid_->RowCount();
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || grid_ == nullptr ? 0 : grid_->ColCount();
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (grid_ == nullptr || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return grid_->Cell(index.column(), index.row());
}

}  // namespace quorvel
