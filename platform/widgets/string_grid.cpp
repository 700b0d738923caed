#include "platform/widgets/string_grid.h"

#include <algorithm>

namespace quorvel {

StringGrid::StringGrid(int colCount, int rowCount) {
    SetColCount(colCount);
    SetRowCount(rowCount);
}

void StringGrid::SetColCount(int count) {
    count = std::max(count, 0);
    if (count == colCount_) return;
    std::vector<QString> cells(static_cast<std::size_t>(count) * rowCount_);
    const int keep = std::min(count, colCount_);
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < keep; ++c) cells[r * count + c] = cells_[r * colCount_ + c];
    cells_.swap(cells);
    colCount_ = count;
}

void StringGrid::SetRowCount(int count) {
    count = std::max(count, 0);
    rowCount_ = count;
    cells_.resize(static_cast<std::size_t>(colCount_) * rowCount_);
}

QString StringGrid::Cell(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return QString();
    return cells_[row * colCount_ + col];
}

void StringGrid::SetCell(int col, int row, const QString& text) {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return;
    cells_[row * colCount_ + col] = text;
}

}  // namespace quorvel
