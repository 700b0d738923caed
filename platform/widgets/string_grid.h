// A grid of texts addressed by column and row from 0 (row 0 usually the header), for grids that
// hold results the program reads back, such as the print grids of the peak lists.
//
// Rows may also come from a source that makes their texts when they are read (AppendSourceRows):
// a grid of a hundred thousand rows then holds the source's numbers, not twelve texts per row.
// Such rows read and count like any other; a cell written there keeps its text beside the source
// (a changed row is held in full), and resizing into or past them turns them into texts first.
#pragma once

#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quorvel {

// Rows whose cells are made when read. RowCount may grow while the grid shows them (a source
// still being filled); cells outside the source read as empty.
class StringGridRowSource {
  public:
    virtual ~StringGridRowSource() = default;
    virtual int RowCount() const = 0;
    // Cell `col` of the source's row `index` (from 0).
    virtual QString Cell(int col, int index) const = 0;
};

class StringGrid {
  public:
    StringGrid(int colCount = 0, int rowCount = 0);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_ + SourceRows(); }
    // Growing adds empty cells; shrinking drops the cells beyond the new size.
    void SetColCount(int count);
    void SetRowCount(int count);
    // Out-of-range cells read as empty and ignore writes.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);

    // The source's rows follow the grid's own (at most one source: a grid with a source takes the
    // next as texts first).
    void AppendSourceRows(std::shared_ptr<const StringGridRowSource> source);
    // The source whose rows follow the grid's own; nullptr when there is none.
    const StringGridRowSource* Source() const { return source_.get(); }

  private:
    int SourceRows() const { return source_ ? source_->RowCount() : 0; }
    // The source's rows become the grid's own texts.
    void TakeSourceRows();

    int colCount_ = 0;
    int rowCount_ = 0;
    std::vector<QString> cells_;  // row-major, the grid's own rows
    std::shared_ptr<const StringGridRowSource> source_;
    // Source rows written to, by their index in the source: every cell of the row.
    std::unordered_map<int, std::vector<QString>> changedSourceRows_;
};

}  // namespace quorvel
