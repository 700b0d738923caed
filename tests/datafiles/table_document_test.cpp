/*
 * Tests of TableDocument: its default state as an empty log table, a colour store that follows the
 * grid's size through every resize, ClearEditorGrid keeping titles and row labels, and
 * ReductionStep with the CheckBox1Click handler that enables SpinEdit1.
 */
#include "datafiles/table_document.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The colours are held column first: one vector per column, each as long as the row count, so
// every cell has a colour.
void ExpectColoursCoverTheGrid(const TableDocument& t) {
    ASSERT_EQ(t.Grid1Color.size(), static_cast<size_t>(t.ColCount()));
    for (const auto& column : t.Grid1Color) EXPECT_EQ(column.size(), static_cast<size_t>(t.RowCount()));
}

TEST(TableDocumentTest, StartsAsAnEmptyLogTableWithoutReduction) {
    const TableDocument t;
    EXPECT_EQ(t.ColCount(), 3);
    EXPECT_EQ(t.RowCount(), 2);
    ExpectColoursCoverTheGrid(t);
    EXPECT_FALSE(t.CheckBox2);
    EXPECT_FALSE(t.CheckBox1);
    EXPECT_EQ(t.ReductionStep(), 1);
    EXPECT_EQ(t.Edit6, "none");
    EXPECT_EQ(t.Edit7, "none");
    EXPECT_EQ(t.I2ELength, 0.0);
    EXPECT_EQ(t.I2EDistance, 0.0);
}

TEST(TableDocumentTest, ColoursAlwaysCoverTheGrid) {
    TableDocument t;
    t.SetColCount(13);
    ExpectColoursCoverTheGrid(t);
    // The default 2 rows plus 50 give 52, so row 51 is the last row and column 12 the last of 13.
    for (int i = 0; i < 50; ++i) t.AddRow();
    ExpectColoursCoverTheGrid(t);
    t.SetCellColour(12, 51, kCellGreen);
    EXPECT_EQ(t.CellColour(12, 51), kCellGreen);
    EXPECT_EQ(t.CellColour(13, 51), kCellBlack);  // outside reads black, writes are ignored
    // A write outside the grid must neither grow the colour store nor fail; the shrink that
    // follows then checks the store still matches.
    t.SetCellColour(13, 60, kCellRed);
    t.SetColCount(3);
    t.SetRowCount(4);
    ExpectColoursCoverTheGrid(t);
}

TEST(TableDocumentTest, ClearEditorGridKeepsTitlesAndRowLabelsAndEmptiesTheTablesContent) {
    TableDocument t;
    t.SetColCount(13);
    t.SetRowCount(6);
    for (int c = 0; c < 13; ++c) {
        t.SetCell(c, 0, "title" + QString::number(c));
        for (int r = 1; r < 6; ++r) {
            t.SetCell(c, r, QString("%1/%2").arg(c).arg(r));
            t.SetCellColour(c, r, kCellRed);
        }
    }
    t.Units = "dBuV/m";
    t.AddExtraLimitEntry("Data_Limit1", "Caption", "A");
    t.Edit3 = "kept.seg";
    t.ClearEditorGrid();
    // Row 0 keeps its titles and row 1 its label in column 0; every other cell of row 1 is emptied
    // and turned black.
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.ColCount(), 13);
    ExpectColoursCoverTheGrid(t);
    EXPECT_EQ(t.Cell(0, 1), "0/1");
    EXPECT_EQ(t.Cell(5, 0), "title5");
    for (int c = 1; c < 13; ++c) {
        EXPECT_EQ(t.Cell(c, 1), "");
        EXPECT_EQ(t.CellColour(c, 1), kCellBlack);
    }
    EXPECT_EQ(t.Units, "");
    EXPECT_EQ(t.ExtraLimitCount(), 0);
    EXPECT_EQ(t.Edit3, "kept.seg");
}

TEST(TableDocumentTest, ReductionStepIsTheBoxValueWithinItsRangeWhileTicked) {
    struct Case {
        bool ticked;
        int value;
        int step;
    };
    // Unticked gives 1 whatever the value; ticked takes the value clamped to 1..1000, so 0 and -3
    // give 1 and 1001 gives 1000.
    for (const Case& c : {Case{false, 7, 1}, Case{true, 7, 7}, Case{true, 0, 1}, Case{true, -3, 1},
                          Case{true, 1000, 1000}, Case{true, 1001, 1000}}) {
        TableDocument t;
        t.CheckBox1 = c.ticked;
        t.SpinEdit1 = c.value;
        EXPECT_EQ(t.ReductionStep(), c.step) << c.ticked << " " << c.value;
    }
    TableDocument t;
    t.CheckBox1 = true;
    // CheckBox1Click reads the field as already set, so CheckBox1 is assigned before each call.
    t.CheckBox1Click();
    EXPECT_TRUE(t.SpinEdit1Enabled);
    t.CheckBox1 = false;
    t.CheckBox1Click();
    EXPECT_FALSE(t.SpinEdit1Enabled);
}

}  // namespace
}  // namespace quorvel
