// A grid of texts addressed by column and row from 0 (row 0 usually the header), for grids that
// hold results the program reads back, such as the print grids of the peak lists.
#pragma once

#include <QString>
#include <vector>

namespace quorvel {

class StringGrid {
  public:
    StringGrid(int colCount = 0, int rowCount = 0);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // Growing adds empty cells; shrinking drops the cells beyond the new size.
    void SetColCount(int count);
    void SetRowCount(int count);
    // Out-of-range cells read as empty and ignore writes.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);

  private:
    int colCount_ = 0;
    int rowCount_ = 0;
    std::vector<QString> cells_;  // row-major
};

}  // namespace quorvel
