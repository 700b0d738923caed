// One table as the data-file readers fill it and the writers save it: the cells of the table
// editor's grid with their colours and current cell, and the editor boxes that travel with a table
// (its path, interpolation mode, Reduction, the I2E values of a LISN or probe table, the unit and
// further lines of a limit table). The table editor window shows one of these; every other
// reader (projects, immunity, coverage) reads into a fresh one of its own, so background reads
// never touch the table the user is editing.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/widgets/string_grid.h"

namespace quorvel {

// Cell colours of the grid.
enum GridCellColour : int { kCellBlack = 0, kCellRed = 255, kCellGreen = 32768 };

class TableDocument {
  public:
    static constexpr int kMinReductionStep = 1;
    static constexpr int kMaxReductionStep = 1000;

    // Three columns, two rows (titles and one empty data row); log interpolation, no Reduction.
    TableDocument();

    // ---- the grid ----
    // Row 0 holds the column titles, column 0 the row labels ("Freq1", "SEG1", ...). Change its
    // size only through SetRowCount / SetColCount / AddRow, which keep Grid1Color covering it.
    StringGrid StringGrid1;
    // Colour of each cell, indexed by column and then row (GridCellColour values).
    std::vector<std::vector<int>> Grid1Color;
    int Col = 1;  // current cell
    int Row = 1;
    // A read asked for the grid's input focus (reads that asked the user first); the editor
    // window takes it and resets the flag.
    bool GridFocusRequested = false;

    int RowCount() const { return StringGrid1.RowCount(); }
    int ColCount() const { return StringGrid1.ColCount(); }
    // Grow Grid1Color first, then the grid; shrinking cuts both.
    void SetRowCount(int rows);
    void SetColCount(int cols);
    void AddRow() { SetRowCount(RowCount() + 1); }
    // Rows after the grid's own whose texts a source makes when read (StringGrid::AppendSourceRows),
    // with their cells' colours.
    void AppendSourceRows(std::shared_ptr<const StringGridRowSource> source);
    QString Cell(int col, int row) const { return StringGrid1.Cell(col, row); }
    void SetCell(int col, int row, const QString& text) { StringGrid1.SetCell(col, row, text); }
    int CellColour(int col, int row) const;
    void SetCellColour(int col, int row, int colour);
    void SetCurrentCell(int col, int row, bool focus);

    // Empties every cell from column 1 on in every data row and resets its colour, then cuts the
    // grid to two rows; the title row and column 0 stay. The limit table's unit and further lines
    // belong to the cells and go with them.
    void ClearEditorGrid();
    // Empties columns firstCol..lastCol of rows 1..lastRow that exist.
    void EmptyCells(int firstCol, int lastCol, int lastRow);

    // ---- boxes that travel with the table ----
    QString Edit3;           // path of the table read last, as the caller passed it
    bool CheckBox2 = false;  // "Level lin/log": ticked is "lin", unticked "log"
    bool CheckBox1 = false;  // "Reduction": save every n-th row only
    int SpinEdit1 = 1;       // the n of Reduction, 1 to 1000
    bool SpinEdit1Enabled = false;
    // The Reduction box's click handler: the step box is enabled while Reduction is ticked.
    void CheckBox1Click() { SpinEdit1Enabled = CheckBox1; }
    // The step the writers and plotting use: SpinEdit1 within 1..1000 while Reduction is ticked, else 1.
    int ReductionStep() const;

    // LISN and current-probe tables: the I2E boxes ("I2E L[m]", "I2E r[m]") and the values read.
    QString Edit6 = QStringLiteral("none");
    QString Edit7 = QStringLiteral("none");
    double I2ELength = 0.0;    // metres; 0: no value
    double I2EDistance = 0.0;  // metres; 0: no value

    // Limit tables: the [General] Units text as read (empty: the file had none) and the further
    // lines [Data_Limit1] .. [Data_Limit20] kept for rewriting, one (section, key, value) per entry.
    QString Units;
    QStringList ExtraLimitSections;
    QStringList ExtraLimitKeys;
    QStringList ExtraLimitValues;
    void ClearExtraLimitStore();
    void AddExtraLimitEntry(const QString& section, const QString& key, const QString& value);
    int ExtraLimitCount() const { return static_cast<int>(ExtraLimitKeys.size()); }

    // Raised by the editor's Cancel; every read clears it when it starts and polls it.
    bool ImportCancelRequested = false;
};

}  // namespace quorvel
