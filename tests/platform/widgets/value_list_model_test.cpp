/*
 * Tests a ValueListModel that the fixture fills with project rows, and a StringGrid. For the model
 * they check that rows are numbered from 1 under a title row, that key lookup ignores case, and
 * that hidden rows keep their values. They also check the per-row edit settings, that the change
 * signal fires only on a real change, and that out-of-range rows are inert. The grid test checks
 * that resizing keeps the cells still inside the grid.
 */
#include <gtest/gtest.h>

#include "platform/widgets/string_grid.h"
#include "platform/widgets/value_list_model.h"
#include "project_rows.h"

namespace quorvel {
namespace {

class ValueListModelTest : public testing::Test {
  protected:
    // Each test gets a fresh model filled by FillProjectRows, so edits made in one test never
    // reach another.
    ValueListModelTest() { testing_rows::FillProjectRows(model); }
    ValueListModel model;
};

TEST_F(ValueListModelTest, NumbersRowsFromOneBelowTheTitleRow) {
    EXPECT_EQ(model.RowCount(), 31);
    EXPECT_EQ(model.KeyTitle(), "Key");
    EXPECT_EQ(model.ValueTitle(), "Value");
    // Row 0 holds the titles, so data rows run from 1 to 31. Each pair is a key and the row
    // FindRow must return for it.
    const std::pair<const char*, int> cases[] = {
        {"Chart Start[Hz]", 1},
        {"Limit1", 6},
        {"Cable Cor", 11},
        {"Seg-Set1 RealTime", 18},
        {"Detector", 21},
        {"Attenuator [dB]", 27},
        {"Report", 29},
        {"Memo(200 Char)", 31},
        {" ", 5},  // separators share the key: the first one is found
    };
    for (const auto& [key, row] : cases) EXPECT_EQ(model.FindRow(key), row) << key;
}

TEST_F(ValueListModelTest, FindsKeysIgnoringCase) {
    // Lookup ignores case in both directions. A key that is absent gives -1 rather than a row.
    EXPECT_EQ(model.FindRow("limit2"), 7);
    EXPECT_EQ(model.FindRow("LIMIT2"), 7);
    EXPECT_EQ(model.FindRow("Limit3"), -1);
    EXPECT_EQ(model.ValueOf("margin1[db]"), "0");
    // SetValueOf reports false for an unknown key and adds no row, as the unchanged RowCount of 31
    // shows.
    EXPECT_TRUE(model.SetValueOf("margin1[DB]", "6"));
    EXPECT_EQ(model.Value(8), "6");
    EXPECT_FALSE(model.SetValueOf("Nope", "1"));
    EXPECT_EQ(model.RowCount(), 31);
}

TEST_F(ValueListModelTest, HiddenRowsKeepTheirNumbersAndValues) {
    // Hiding a row changes neither its number nor its value, and a write to a hidden row can still
    // be read back by key.
    for (int row : {21, 22, 23, 26, 27}) EXPECT_TRUE(model.Hidden(row)) << row;
    EXPECT_EQ(model.Value(21), "QPEAK");
    EXPECT_EQ(model.Value(23), "9k");
    model.SetValue(26, "on");  // a project load writes hidden rows
    EXPECT_EQ(model.ValueOf("PreAmp"), "on");
    EXPECT_EQ(model.FindRow("QP dwell time[s]"), 25);
    EXPECT_FALSE(model.Hidden(25));
    // Hiding and then showing row 18 gives it kDefaultHeight again. Row 20 keeps the height of 1
    // that it got from the fill.
    model.SetHidden(18, true);
    model.SetHidden(18, false);
    EXPECT_EQ(model.RowHeight(18), ValueListModel::kDefaultHeight);
    EXPECT_EQ(model.RowHeight(20), 1);
}

TEST_F(ValueListModelTest, KeepsEditStylePickListAndReadOnlyPerRow) {
    // Row 6 is a read-only pick list whose first entry is "none". Row 8 can be edited and offers
    // the listed choices.
    EXPECT_EQ(model.Style(6), EditStyle::PickList);
    EXPECT_TRUE(model.ReadOnly(6));
    EXPECT_EQ(model.PickList(6).front(), "none");
    EXPECT_FALSE(model.ReadOnly(8));
    EXPECT_EQ(model.PickList(8), (QStringList{"0", "3", "6", "9", "9.5", "12"}));
    EXPECT_EQ(model.Style(1), EditStyle::Simple);
    EXPECT_EQ(model.MaxLength(31), 200);
}

TEST_F(ValueListModelTest, SignalsValueChangesOnly) {
    int changedRow = 0, changes = 0;
    QObject::connect(&model, &ValueListModel::ValueChanged, [&](int row) {
        changedRow = row;
        ++changes;
    });
    // Writing the same text twice emits ValueChanged once, so the signal follows changes to the
    // value, not calls.
    model.SetValue(3, "100");
    model.SetValue(3, "100");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(changedRow, 3);
}

TEST_F(ValueListModelTest, RowsOutsideTheGridReadEmptyAndIgnoreWrites) {
    // Row 0 is the title row and row 32 is one past the last. Writes to them are dropped, and
    // reads give empty text and not hidden.
    for (int row : {-1, 0, 32}) {
        model.SetValue(row, "x");
        model.SetHidden(row, true);
        EXPECT_EQ(model.Value(row), "") << row;
        EXPECT_EQ(model.Key(row), "") << row;
        EXPECT_FALSE(model.Hidden(row));
    }
    EXPECT_EQ(model.ValueOf("missing"), "");
}

TEST(StringGridTest, ResizingKeepsCellsAndOutOfRangeIsIgnored) {
    // StringGrid(12, 2) has 12 columns and 2 rows. Cell and SetCell take the column first, as
    // SetCell(0, 4) after SetRowCount(5) shows.
    StringGrid grid(12, 2);
    grid.SetCell(2, 0, "Freq");
    grid.SetCell(2, 1, "[kHz]");
    grid.SetCell(11, 1, "Result");
    grid.SetRowCount(5);
    grid.SetCell(0, 4, "1");
    EXPECT_EQ(grid.Cell(2, 0), "Freq");
    EXPECT_EQ(grid.Cell(11, 1), "Result");
    EXPECT_EQ(grid.Cell(0, 4), "1");
    // Shrinking to 2 rows discards row 2, so growing back to 3 gives an empty row 2.
    grid.SetRowCount(2);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Cell(0, 2), "");  // dropped rows come back empty
    // Cutting to 3 columns keeps column 2 but loses column 11.
    grid.SetColCount(3);
    EXPECT_EQ(grid.Cell(2, 1), "[kHz]");
    EXPECT_EQ(grid.Cell(11, 1), "");
    // Column 5 and row -1 lie outside the 3 by 3 grid. Both writes are ignored and leave the size
    // unchanged.
    grid.SetCell(5, 0, "x");
    grid.SetCell(0, -1, "x");
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 3);
}

}  // namespace
}  // namespace quorvel
