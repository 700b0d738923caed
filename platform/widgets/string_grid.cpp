/*
 * Keeps the grid's own rows in one row-major vector and reads any rows past them from an optional
 * source, with edited source rows held whole in a map keyed by source index. Cell and SetCell
 * split a row number at rowCount_. Before any change of shape, TakeSourceRows copies the source
 * rows and edits into the vector and drops both.
 */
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
    TakeSourceRows();
    // Rows are laid out again at the new width: going from 3 columns to 2, cell (c, r) moves from
    // r*3+c to r*2+c, and the third column is dropped.
    std::vector<QString> cells(static_cast<std::size_t>(count) * rowCount_);
    const int keep = std::min(count, colCount_);
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < keep; ++c) cells[r * count + c] = cells_[r * colCount_ + c];
    cells_.swap(cells);
    colCount_ = count;
}

void StringGrid::SetRowCount(int count) {
    count = std::max(count, 0);
    // A count at or below the own rows drops the source and its edits outright; those rows are
    // lost, not turned into texts.
    if (count <= rowCount_) {
        source_.reset();
        changedSourceRows_.clear();
    } else if (source_) {
        // Own plus source rows already equal the count, so nothing changes. Otherwise the source
        // rows become texts first, and resize then cuts or pads them like own rows.
        if (count == RowCount()) return;
        TakeSourceRows();
    }
    rowCount_ = count;
    cells_.resize(static_cast<std::size_t>(colCount_) * rowCount_);
}

QString StringGrid::Cell(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) return QString();
    if (row < rowCount_) return cells_[row * colCount_ + col];
    // The row's place in the source: with 5 own rows, grid row 7 is source row 2.
    const int index = row - rowCount_;
    if (const auto changed = changedSourceRows_.find(index); changed != changedSourceRows_.end())
        return changed->second[static_cast<std::size_t>(col)];
    return source_->Cell(col, index);
}

void StringGrid::SetCell(int col, int row, const QString& text) {
    if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) return;
    if (row < rowCount_) {
        cells_[row * colCount_ + col] = text;
        return;
    }
    const int index = row - rowCount_;
    auto changed = changedSourceRows_.find(index);
    if (changed == changedSourceRows_.end()) {
        // Writing what the source says changes nothing: the row stays the source's.
        if (source_->Cell(col, index) == text) return;
        // The first write copies every cell of the row, so later reads of that row never ask the
        // source.
        std::vector<QString> cells(static_cast<std::size_t>(colCount_));
        for (int c = 0; c < colCount_; ++c) cells[static_cast<std::size_t>(c)] = source_->Cell(c, index);
        changed = changedSourceRows_.emplace(index, std::move(cells)).first;
    }
    changed->second[static_cast<std::size_t>(col)] = text;
}

void StringGrid::AppendSourceRows(std::shared_ptr<const StringGridRowSource> source) {
    TakeSourceRows();
    source_ = std::move(source);
}

void StringGrid::TakeSourceRows() {
    if (!source_) return;
    const int rows = SourceRows();
    std::vector<QString> cells(static_cast<std::size_t>(colCount_) * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < colCount_; ++c) cells[r * colCount_ + c] = Cell(c, rowCount_ + r);
    source_.reset();
    changedSourceRows_.clear();
    cells_.insert(cells_.end(), std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    rowCount_ += rows;
}

}  // namespace quorvel
