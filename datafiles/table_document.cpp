/*
 * Holds a table's colour grid beside its string grid and keeps it the same size on every row,
 * column or source change, with new colour cells black. Colour reads outside the grid give black,
 * and writes there are dropped. ClearEditorGrid cuts the grid back to the title row and one data
 * row, keeping that row's label and its colour, and clears the limit unit and the extra entries.
 */
#include "datafiles/table_document.h"

#include <algorithm>

namespace quorvel {

TableDocument::TableDocument() {
    SetColCount(3);
    SetRowCount(2);
}

void TableDocument::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    // Shrinking drops the colours of the cut rows too; growing adds black cells.
    for (std::vector<int>& column : Grid1Color) column.resize(static_cast<std::size_t>(rows), kCellBlack);
    StringGrid1.SetRowCount(rows);
}

void TableDocument::AppendSourceRows(std::shared_ptr<const StringGridRowSource> source) {
    StringGrid1.AppendSourceRows(std::move(source));
    // Resized after the append, because only then does RowCount include the source's rows.
    for (std::vector<int>& column : Grid1Color)
        column.resize(static_cast<std::size_t>(RowCount()), kCellBlack);
}

void TableDocument::SetColCount(int cols) {
    cols = std::max(cols, 0);
    Grid1Color.resize(static_cast<std::size_t>(cols),
                      std::vector<int>(static_cast<std::size_t>(RowCount()), kCellBlack));
    StringGrid1.SetColCount(cols);
}

int TableDocument::CellColour(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return kCellBlack;
    return Grid1Color[col][row];
}

void TableDocument::SetCellColour(int col, int row, int colour) {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
    Grid1Color[col][row] = colour;
}

void TableDocument::SetCurrentCell(int col, int row, bool focus) {
    Col = col;
    Row = row;
    if (focus) GridFocusRequested = true;
}

void TableDocument::ClearEditorGrid() {
    // Only the first data row stays, with its label and that label's colour: the rows below are
    // cut off, not emptied first (the rows of a table read from a file come from a source, and
    // emptying them would make each of them texts).
    const bool firstRow = RowCount() > 1;
    const QString label = Cell(0, 1);
    const int labelColour = CellColour(0, 1);
    SetRowCount(1);
    // Regrowing makes row 1 a new blank row with black colour, which is why the label and its
    // colour are put back.
    SetRowCount(2);
    if (firstRow) {
        SetCell(0, 1, label);
        SetCellColour(0, 1, labelColour);
    }
    Units.clear();
    ClearExtraLimitStore();
}

void TableDocument::EmptyCells(int firstCol, int lastCol, int lastRow) {
    lastRow = std::min(lastRow, RowCount() - 1);
    for (int r = 1; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c) SetCell(c, r, QString());
}

int TableDocument::ReductionStep() const {
    // For example, ticked with SpinEdit1 at 0 gives 1, and at 5000 gives 1000.
    return CheckBox1 ? std::clamp(SpinEdit1, kMinReductionStep, kMaxReductionStep) : 1;
}

void TableDocument::ClearExtraLimitStore() {
    ExtraLimitSections.clear();
    ExtraLimitKeys.clear();
    ExtraLimitValues.clear();
}

void TableDocument::AddExtraLimitEntry(const QString& section, const QString& key, const QString& value) {
    // The three lists grow together, so index i of each names one entry.
    ExtraLimitSections << section;
    ExtraLimitKeys << key;
    ExtraLimitValues << value;
}

}  // namespace quorvel
