// The grid's rows made when read (a row source): they count and read like the grid's own, a
// write keeps the rest of its row, and resizing into or past them keeps their texts.

#include <gtest/gtest.h>

#include <memory>

#include "platform/widgets/string_grid.h"
#include "platform/widgets/string_grid_model.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Rows "r<index>c<col>", as many as `rows` says (it may grow while the grid shows them).
class CountingRows : public StringGridRowSource {
  public:
    int rows = 3;
    QString prefix = QStringLiteral("r");
    mutable int reads = 0;
    int RowCount() const override { return rows; }
    QString Cell(int col, int index) const override {
        ++reads;
        return prefix + QStringLiteral("%1c%2").arg(index).arg(col);
    }
};

class StringGridSource : public testing::Test {
  protected:
    StringGridSource() : grid(3, 2) {
        grid.SetCell(0, 0, QStringLiteral("head"));
        grid.AppendSourceRows(source);
    }
    QStringList Row(int row) const {
        QStringList cells;
        for (int col = 0; col < grid.ColCount(); ++col) cells << grid.Cell(col, row);
        return cells;
    }
    std::shared_ptr<CountingRows> source = std::make_shared<CountingRows>();
    StringGrid grid;
};

TEST_F(StringGridSource, RowsFollowTheGridsOwnAndGrowWithTheSource) {
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(Row(0), (QStringList{"head", "", ""}));
    EXPECT_EQ(Row(2), (QStringList{"r0c0", "r0c1", "r0c2"}));
    EXPECT_EQ(Row(4), (QStringList{"r2c0", "r2c1", "r2c2"}));
    EXPECT_EQ(grid.Cell(0, 5), QString());
    EXPECT_EQ(grid.Cell(3, 2), QString());
    source->rows = 4;
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cell(1, 5), QStringLiteral("r3c1"));
}

TEST_F(StringGridSource, AWrittenCellKeepsItsRowAndTheSourceTheOthers) {
    grid.SetCell(1, 3, QStringLiteral("QP"));
    EXPECT_EQ(Row(3), (QStringList{"r1c0", "QP", "r1c2"}));
    EXPECT_EQ(Row(2), (QStringList{"r0c0", "r0c1", "r0c2"}));
    // Writing what the source says leaves the row the source's.
    grid.SetCell(2, 4, QStringLiteral("r2c2"));
    source->prefix = QStringLiteral("s");
    EXPECT_EQ(grid.Cell(2, 4), QStringLiteral("s2c2"));
    EXPECT_EQ(Row(3), (QStringList{"r1c0", "QP", "r1c2"}));
}

TEST_F(StringGridSource, ResizingKeepsTheTexts) {
    struct Case {
        const char* name;
        int rows;
        int cols;
    };
    const Case cases[] = {
        {"grow", 7, 3}, {"into the source", 3, 3}, {"to the own rows", 2, 3}, {"columns", 5, 2}};
    for (const Case& c : cases) {
        auto rows = std::make_shared<CountingRows>();
        StringGrid g(3, 2);
        g.SetCell(0, 0, QStringLiteral("head"));
        g.AppendSourceRows(rows);
        g.SetCell(1, 2, QStringLiteral("x"));
        g.SetColCount(c.cols);
        g.SetRowCount(c.rows);
        ASSERT_EQ(g.RowCount(), c.rows) << c.name;
        EXPECT_EQ(g.ColCount(), c.cols) << c.name;
        EXPECT_EQ(g.Cell(0, 0), QStringLiteral("head")) << c.name;
        if (c.rows > 2) {
            EXPECT_EQ(g.Cell(0, 2), QStringLiteral("r0c0")) << c.name;
            EXPECT_EQ(g.Cell(1, 2), QStringLiteral("x")) << c.name;
        }
        if (c.rows > 5) EXPECT_EQ(g.Cell(0, 5), QString()) << c.name;
        // Texts now: the source can change without changing them.
        rows->rows = 0;
        EXPECT_EQ(g.RowCount(), c.rows) << c.name;
    }
    // Back to the header rows drops the source.
    grid.SetRowCount(2);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Source(), nullptr);
}

TEST_F(StringGridSource, ASecondSourceFollowsTheFirstsRowsAsTexts) {
    auto second = std::make_shared<CountingRows>();
    second->rows = 1;
    grid.AppendSourceRows(second);
    ASSERT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cell(0, 4), QStringLiteral("r2c0"));
    EXPECT_EQ(grid.Cell(0, 5), QStringLiteral("r0c0"));
    source->rows = 0;  // the first one's rows are texts now
    EXPECT_EQ(grid.Cell(0, 2), QStringLiteral("r0c0"));
}

TEST_F(StringGridSource, TheModelReadsOnlyTheCellsAsked) {
    StringGridModel model(&grid);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 3);
    source->reads = 0;
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), QStringLiteral("r2c1"));
    EXPECT_EQ(source->reads, 1);
    EXPECT_FALSE(model.data(model.index(4, 1), Qt::DecorationRole).isValid());
    model.SetGrid(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace quorvel
