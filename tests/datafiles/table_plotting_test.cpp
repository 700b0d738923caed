// Drawing tables into chart series: the 4 kHz steps, lin and log interpolation, the limit's flat
// pairs and margin, the closing point, Reduction, autoscale and the failures.
#include <gtest/gtest.h>

#include <cmath>

#include "datafiles/table_document.h"
#include "datafiles/table_plotting.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// One table row as typed into the grid: the frequency text in Hz and the level text, both kept as
// strings so that dotted, comma, empty and unparsable entries can be tested.
struct Row {
    const char* freq;
    const char* level;
};

// Each test fills a fresh TableDocument, plots it into the fixture's own ChartModel and reads back
// the series, the axes and the dialog texts that plotting recorded.
class TablePlottingTest : public ::testing::Test {
  protected:
    // Plotting reaches the chart and the dialogs only through env, so pointing it at these members
    // lets every test see the series drawn and each box shown.
    TablePlottingTest() {
        env.Chart = &chart;
        env.Boxes = &boxes;
    }
    // The table's rows from row 1 on; the grid holds exactly them unless rows says more.
    void Fill(std::initializer_list<Row> rows, int gridRows = 0, bool linear = false) {
        // Clearing first keeps cells from an earlier Fill in the same test from leaking into this
        // table.
        table.ClearEditorGrid();
        // One row more than the data because data starts at row 1; a larger gridRows leaves empty
        // rows after the data, which changes whether a closing point is drawn.
        table.SetRowCount(gridRows > 0 ? gridRows : static_cast<int>(rows.size()) + 1);
        int r = 1;
        for (const Row& row : rows) {
            table.SetCell(1, r, QString::fromUtf8(row.freq));
            table.SetCell(2, r, QString::fromUtf8(row.level));
            ++r;
        }
        // CheckBox2 selects linear interpolation; false, the default here, selects logarithmic.
        table.CheckBox2 = linear;
    }
    ChartSeries& Edit() { return chart.Series(ChartRole::Edit); }
    ChartSeries& Limit() { return chart.Series(ChartRole::Lim1); }
    ChartSeries& Margin() { return chart.Series(ChartRole::Margin1); }
    // Plots the grid table into the Edit series in red; a nonzero autoscale also fits the axes and
    // returns the edit texts, otherwise nothing comes back.
    std::optional<RangeEditTexts> Grid(int autoscale = 0) {
        return PlotGridTable(table, env, Edit(), QColor(Qt::red), autoscale);
    }
    // Plots the limit into Lim1 and the limit shifted down by margin into Margin1, both in blue.
    std::optional<RangeEditTexts> Lim(double margin, int autoscale = 0) {
        return PlotLimitWithMargin(table, env, Limit(), Margin(), QColor(Qt::blue), QColor(Qt::blue),
                                   autoscale, margin);
    }
    // y at the first point of exactly x.
    static double YAt(const ChartSeries& s, double x) {
        // A missing x gives NaN, so any EXPECT_NEAR on it fails instead of reading a wrong point.
        const int i = s.IndexOfX(x);
        return i < 0 ? NAN : s.YValue(i);
    }
    static std::vector<double> Xs(const ChartSeries& s) { return s.XValues(); }

    ChartModel chart;
    TableDocument table;
    ScriptedDialogs boxes;
    TablePlotEnv env;
};

// 150 kHz at 66 falling to 500 kHz at 56, then flat to 5 MHz; frequencies are in Hz and the chart
// plots them in kHz.
const std::initializer_list<Row> kWorkedExample = {{"150000", "66"}, {"500000", "56"}, {"5000000", "56"}};

TEST_F(TablePlottingTest, GridTableOfTheWorkedExampleInLogMode) {
    Fill(kWorkedExample);
    Grid();
    const ChartSeries& s = Edit();
    // Each pair steps 4 kHz from its own start while below its end: 150 to 498 is 88 points, 500
    // to 4996 is 1125, and the closing point 5000 adds 1, giving 1214.
    ASSERT_EQ(s.Count(), 1214);
    EXPECT_EQ(s.XValue(0), 150);
    EXPECT_EQ(s.XValue(1), 154);
    EXPECT_EQ(s.XValue(87), 498);
    // The second pair restarts at its own start of 500 instead of continuing the first pair's
    // steps, which would land on 502.
    EXPECT_EQ(s.XValue(88), 500);
    EXPECT_EQ(s.XValue(1212), 4996);
    EXPECT_EQ(s.XValue(1213), 5000);
    // Log interpolation: slope = (56 - 66) / log10(500/150) = -19.1249 per decade, so at 154 the
    // level is 66 - 19.1249 * log10(154/150) = 65.7814.
    EXPECT_NEAR(YAt(s, 150), 66, 1e-4);
    EXPECT_NEAR(YAt(s, 154), 65.7814, 1e-4);
    EXPECT_NEAR(YAt(s, 302), 60.1876, 1e-4);
    EXPECT_NEAR(YAt(s, 498), 56.0333, 1e-4);
    // The slope per decade: two points a decade apart on the log line.
    EXPECT_NEAR((YAt(s, 498) - YAt(s, 154)) / (std::log10(498.0) - std::log10(154.0)), -19.1249, 1e-4);
    // From index 88 (x = 500) on, the flat pair and the closing point give exactly 56.
    for (int i = 88; i < s.Count(); ++i) ASSERT_EQ(s.YValue(i), 56) << i;
    EXPECT_EQ(s.PointColour(), QColor(Qt::red));
    // A valid table shows no dialog.
    EXPECT_TRUE(boxes.Records().isEmpty());
}

TEST_F(TablePlottingTest, GridTableOfTheWorkedExampleInLinMode) {
    Fill(kWorkedExample, 0, true);
    Grid();
    EXPECT_EQ(Edit().Count(), 1214);
    // Linear: 66 - (302 - 150) * 10 / 350 = 61.6571.
    EXPECT_NEAR(YAt(Edit(), 302), 61.6571, 1e-4);
    EXPECT_NEAR(YAt(Edit(), 498), 56.0571, 1e-4);
}

TEST_F(TablePlottingTest, LimitOfTheWorkedExampleDrawsFlatPairsWithTwoPoints) {
    for (bool linear : {false, true}) {
        SCOPED_TRACE(linear ? "lin" : "log");
        Fill(kWorkedExample, 0, linear);
        Lim(6);
        // The sloped first pair keeps its 88 steps, while the flat second pair is drawn by its two
        // ends 500 and 5000 alone: 88 + 2 = 90.
        ASSERT_EQ(Limit().Count(), 90);
        ASSERT_EQ(Margin().Count(), 90);
        EXPECT_EQ(Limit().XValue(87), 498);
        EXPECT_EQ(Limit().XValue(88), 500);
        EXPECT_EQ(Limit().XValue(89), 5000);
        EXPECT_NEAR(YAt(Limit(), 302), linear ? 61.6571 : 60.1876, 1e-4);
        for (int i = 0; i < 90; ++i) {
            EXPECT_EQ(Margin().XValue(i), Limit().XValue(i));
            // The margin series repeats every limit x, with its level lowered by the margin of 6.
            EXPECT_NEAR(Margin().YValue(i), Limit().YValue(i) - 6, 1e-9);
        }
    }
}

TEST_F(TablePlottingTest, StepsAccumulateFourKilohertzFromAFractionalStart) {
    // 150.2 kHz to 170 kHz: 150.2, 154.2, ... 166.2, then the closing point at 170.
    Fill({{"150200", "10"}, {"170000", "10"}}, 0, true);
    Grid();
    std::vector<double> expected;
    // Built by repeated addition of 4.0, so the exact EXPECT_EQ holds only if plotting accumulates
    // its steps the same way instead of computing start + 4k.
    for (double x = 150.2; x < 170; x += 4.0) expected.push_back(x);
    expected.push_back(170);
    EXPECT_EQ(Xs(Edit()), expected);
}

struct EdgeCase {
    const char* name;
    std::vector<Row> rows;
    int gridRows;  // 0: exactly the rows
    bool linear;
    int gridPoints;
    int limitPoints;
    const char* gridBox;   // "" for none
    const char* limitBox;  // "" for none
};

// Each case plots both the grid and the limit from the same table and compares point counts and
// the exact dialog texts.
TEST_F(TablePlottingTest, EdgeCases) {
    const EdgeCase cases[] = {
        {"no table rows", {}, 2, false, 0, 0, "", ""},
        {"one row: the closing point only", {{"150000", "40"}}, 0, false, 1, 0, "", ""},
        {"equal frequencies stop after the earlier pairs",
         {{"150000", "40"}, {"158000", "40"}, {"158000", "50"}, {"300000", "50"}},
         0,
         true,
         2,
         2,
         "error in data definition: 3 158000 158000 40 50",
         "error in data definition"},
        {"0 Hz fails in lin mode too",
         {{"0", "40"}, {"150000", "40"}},
         0,
         true,
         0,
         0,
         "error in data definition: 2 0 150000 40 40",
         "error in data definition"},
        {"descending pair adds no steps; the limit's flat pair adds its two ends",
         {{"300000", "40"}, {"150000", "40"}},
         0,
         true,
         1,
         2,
         "",
         ""},
        {"decimal comma: the grid reads it, the limit skips both pairs",
         {{"150000", "40"}, {"158000", "56,5"}, {"166000", "40"}},
         0,
         true,
         5,
         0,
         "",
         ""},
        {"a 500-row grid filled in part gets no closing point",
         {{"150000", "40"}, {"158000", "50"}},
         500,
         true,
         2,
         2,
         "",
         ""},
        {"empty and unparsed texts skip their pairs",
         {{"150000", "40"}, {"158000", ""}, {"166000", "4x"}, {"170000", "40"}},
         0,
         true,
         1,
         0,
         "",
         ""},
    };
    // Equal frequencies: the grid keeps 150 and 154 from the first pair and stops at the third row
    // with a box, while the limit keeps the flat first pair's two ends. In the 500-row case the
    // data does not reach the grid's last row, so no closing point is added.
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        table.ClearEditorGrid();
        // Same row layout as Fill: one row above the data unless the case asks for a larger grid.
        table.SetRowCount(c.gridRows > 0 ? c.gridRows : static_cast<int>(c.rows.size()) + 1);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            table.SetCell(1, static_cast<int>(i) + 1, QString::fromUtf8(c.rows[i].freq));
            table.SetCell(2, static_cast<int>(i) + 1, QString::fromUtf8(c.rows[i].level));
        }
        table.CheckBox2 = c.linear;
        // Records are cleared before each call so that each text comparison sees only the boxes of
        // that call.
        boxes.ClearRecords();
        Grid();
        EXPECT_EQ(Edit().Count(), c.gridPoints);
        EXPECT_EQ(boxes.Texts(), *c.gridBox ? QStringList{c.gridBox} : QStringList{});
        boxes.ClearRecords();
        Lim(3);
        EXPECT_EQ(Limit().Count(), c.limitPoints);
        EXPECT_EQ(boxes.Texts(), *c.limitBox ? QStringList{c.limitBox} : QStringList{});
    }
}

TEST_F(TablePlottingTest, DecimalCommaLevelIsReadByTheGridAlsoInTheLastRow) {
    Fill({{"150000", "40"}, {"158000", "56,5"}}, 0, true);
    Grid();
    // 56,5 at the last row reaches the chart as the closing point's level 56.5.
    EXPECT_EQ(YAt(Edit(), 158), 56.5);
}

TEST_F(TablePlottingTest, DescendingFlatLimitPairIsSortedByX) {
    Fill({{"300000", "40"}, {"150000", "40"}});
    Lim(0);
    // The two ends are stored in ascending x, whatever order the rows had.
    EXPECT_EQ(Xs(Limit()), (std::vector<double>{150, 300}));
    // A margin of 0 draws no margin series at all.
    EXPECT_EQ(Margin().Count(), 0);
}

TEST_F(TablePlottingTest, MarginZeroLeavesTheMarginEmptyAndANegativeMarginDrawsAbove) {
    Fill({{"150000", "40"}, {"30000000", "40"}});
    Lim(0);
    EXPECT_EQ(Limit().Count(), 2);
    EXPECT_EQ(Margin().Count(), 0);
    Lim(-3);
    // The margin level is the limit level minus the margin: 40 - (-3) = 43.
    EXPECT_EQ(Margin().YValue(0), 43);
}

TEST_F(TablePlottingTest, DottedFrequencyIsReadWithoutItsDots) {
    Fill({{"150.000", "40"}, {"1.000.000", "40"}}, 0, true);
    Grid();
    EXPECT_EQ(Edit().XValue(0), 150);
    // Dots are dropped before parsing: 150.000 is 150000 Hz, which is 150 kHz, and 1.000.000 is
    // 1000 kHz.
    EXPECT_EQ(Edit().XValue(Edit().Count() - 1), 1000);
}

TEST_F(TablePlottingTest, SlopedLastLimitSegmentEndsAtItsLastStep) {
    Fill({{"150000", "60"}, {"30000000", "50"}}, 0, true);
    Lim(0);
    // 150 + 4k stays below 30000 up to k = 7462, so the last step is 29998; unlike the grid, the
    // limit adds no point at 30000.
    EXPECT_EQ(Limit().XValue(Limit().Count() - 1), 29998);
}

TEST_F(TablePlottingTest, HighResolutionLimitEndPoints) {
    struct Case {
        bool highRes;
        const char* level2;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {false, "50", {}},             // sloped: both ends 150 kHz, nothing between
        {false, "40", {150, 150}},     // flat: its two ends at 150
        {true, "50", {150.2}},         // sloped: one step
        {true, "40", {150.2, 150.4}},  // flat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.highRes ? "high res " : "whole kHz ") + c.level2);
        // Whole kHz rounds both 150200 and 150400 to 150, so a sloped pair has no step below its
        // end; high resolution keeps 150.2 and 150.4.
        env.HighResLimFile = c.highRes;
        // Fill rebuilds the table for each case, and the table's steps differ by the level of the
        // second row alone.
        Fill({{"150200", "40"}, {"150400", c.level2}}, 0, true);
        Lim(0);
        EXPECT_EQ(Xs(Limit()), c.xs);
    }
}

TEST_F(TablePlottingTest, LogLimitSkipsTheStepsAtZeroKilohertz) {
    // 300 Hz rounds to 0 kHz: no logarithm there, the line starts at the next step.
    Fill({{"300", "60"}, {"20000", "50"}});
    Lim(0);
    ASSERT_GT(Limit().Count(), 0);
    // 0 kHz would need log10(0), so the first drawn step is 4.
    EXPECT_EQ(Limit().XValue(0), 4);
    // No infinite or NaN level comes from the skipped step.
    for (double y : Limit().YValues()) EXPECT_TRUE(std::isfinite(y));
    EXPECT_TRUE(boxes.Records().isEmpty());
}

TEST_F(TablePlottingTest, PairBeyondThePointCapIsRefusedWithTheErrorBox) {
    // A mistyped 90 THz: more steps than the cap allows. The box says so: the table is not wrong
    // as such.
    Fill({{"150000", "40"}, {"30000000", "40"}, {"90000000000000000", "40"}}, 0, true);
    Grid();
    // The first pair's 7463 steps (150 to 29998) stay; the refused third pair adds nothing and
    // there is no closing point.
    EXPECT_EQ(Edit().Count(), 7463);  // the first pair's steps stay
    EXPECT_EQ(boxes.Texts(),
              QStringList{"error in data definition: 3 30000000 9E16 40 40: more than 12,600,000 points"});
    boxes.ClearRecords();
    Fill({{"150000", "40"}, {"90000000000000000", "50"}}, 0, true);
    Lim(6);
    EXPECT_EQ(Limit().Count(), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{"error in data definition: more than 12,600,000 points"});
    // A table from 0 Hz to 50 GHz, with its closing point, has room.
    static_assert(kMaxPlotPoints >= 50'000'000'000LL / 4000 + 1);
}

TEST_F(TablePlottingTest, AValidTableJustWiderThanTheCapSaysWhyItIsRefused) {
    // 9 kHz to 50.5 GHz in one pair: 12,624,998 steps. The pairs before it stay.
    Fill({{"5000", "1"}, {"9000", "1"}, {"50500000000", "2"}}, 0, true);
    Grid();
    // 5 to 9 kHz gives the single step at 5; the next pair would need 12,624,998 steps, more than
    // the cap, so nothing more is drawn.
    EXPECT_EQ(Edit().Count(), 1);
    EXPECT_EQ(boxes.Texts(),
              QStringList{"error in data definition: 3 9000 50500000000 1 2: more than 12,600,000 points"});
    boxes.ClearRecords();
    Fill({{"9000", "60"}, {"50500000000", "40"}}, 0, true);
    Lim(6);
    EXPECT_EQ(boxes.Texts(), QStringList{"error in data definition: more than 12,600,000 points"});
    // Up to the cap a table is drawn whole.
    boxes.ClearRecords();
    Fill({{"9000", "1"}, {"50400000000", "2"}}, 0, true);
    Grid();
    // 9 to 50,400,000 kHz in 4 kHz steps is 12,599,998 steps, plus the closing point, which makes
    // 12,599,999 and fits under the cap.
    EXPECT_EQ(Edit().Count(), 12'599'999);  // and the closing point
    EXPECT_TRUE(boxes.Records().isEmpty());
}

TEST_F(TablePlottingTest, FrequenciesUpTo64BitHzAreSteppedAndBeyondRefused) {
    // Just below 2^63 Hz the steps are still exact: 8 kHz apart, two steps and the closing point.
    Fill({{"9223372036854000000", "1"}, {"9223372036854008000", "2"}}, 0, true);
    Grid();
    // 9223372036854000000 Hz is 9223372036854000 kHz; 8000 Hz apart gives the steps at +0 and +4
    // and the closing point at +8.
    EXPECT_EQ(Xs(Edit()), (std::vector<double>{9223372036854000, 9223372036854004, 9223372036854008}));
    EXPECT_TRUE(boxes.Records().isEmpty());
    // 2^63 Hz is no 64-bit whole number of Hz: refused as a pair that cannot be drawn.
    Fill({{"9223372036854000000", "1"}, {"9223372036854775808", "2"}}, 0, true);
    // The end frequency is one above the largest signed 64-bit integer.
    Grid();
    EXPECT_EQ(boxes.Texts(),
              QStringList{"error in data definition: 2 9.223372036854E18 9.22337203685478E18 1 2"});
    boxes.ClearRecords();
    // The limit refuses the same table also in high resolution, with the shorter box text and an
    // empty series.
    env.HighResLimFile = true;
    Lim(6);
    EXPECT_EQ(boxes.Texts(), QStringList{"error in data definition"});
    EXPECT_TRUE(Limit().IsEmpty());
}

TEST_F(TablePlottingTest, AutoscaleFitsTheAxesAndGivesTheEditTexts) {
    // The axes are preset so that a test can tell whether autoscale moved them.
    chart.BottomAxis().SetMinMax(9, 30000);
    chart.LeftAxis().SetMinMax(-11, 120);
    Fill({{"150000", "1"}, {"1000000", "2"}, {"30000000", "3"}});
    const auto edits = Grid(1);
    ASSERT_TRUE(edits);
    // The edit texts keep the table's Hz, while the axes are set in kHz.
    EXPECT_EQ(*edits, (RangeEditTexts{"150000", "30000000", "1", "3"}));
    EXPECT_EQ(chart.BottomAxis().Minimum(), 150);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 30000);
    EXPECT_EQ(chart.LeftAxis().Minimum(), 1);
    EXPECT_EQ(chart.LeftAxis().Maximum(), 3);
}

TEST_F(TablePlottingTest, AutoscaleRoundsTheAxesHalfAwayAndTheEditsHalfToEven) {
    Fill({{"150500", "0.5"}, {"2500500", "2.5"}});
    const auto edits = Grid(1);
    ASSERT_TRUE(edits);
    // The edits round levels half to even: 0.5 gives 0 and 2.5 gives 2.
    EXPECT_EQ(*edits, (RangeEditTexts{"150500", "2500500", "0", "2"}));
    // The axes round half away from zero: 150.5 gives 151, 2500.5 gives 2501, 0.5 gives 1 and 2.5
    // gives 3.
    EXPECT_EQ(chart.BottomAxis().Minimum(), 151);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 2501);
    EXPECT_EQ(chart.LeftAxis().Minimum(), 1);
    EXPECT_EQ(chart.LeftAxis().Maximum(), 3);
}

TEST_F(TablePlottingTest, AutoscaleWithoutAPairOrWithoutTheArgumentLeavesTheAxes) {
    chart.BottomAxis().SetMinMax(9, 30000);
    // With zero rows or with a single row there is no pair, so nothing is returned and the preset
    // bottom axis stays at 9.
    for (int rows : {0, 1}) {
        table.ClearEditorGrid();
        if (rows == 1) {
            table.SetCell(1, 1, "150000");
            table.SetCell(2, 1, "40");
        }
        EXPECT_FALSE(Grid(1));
        EXPECT_EQ(chart.BottomAxis().Minimum(), 9);
    }
    Fill({{"150000", "40"}, {"300000", "50"}});
    // With autoscale 0 a valid table also returns nothing and leaves the axes alone.
    EXPECT_FALSE(Grid(0));
    EXPECT_EQ(chart.BottomAxis().Minimum(), 9);
}

TEST_F(TablePlottingTest, LimitAutoscaleStartsFromItsOwnExtremes) {
    // The frequency range reaches down to 10 kHz and the level range includes 0.
    Fill({{"150000", "40"}, {"300000", "50"}});
    const auto edits = Lim(0, 1);
    ASSERT_TRUE(edits);
    // The edits begin at 10000 Hz and level 0, not at the table's own minimum of 150000 and 40.
    EXPECT_EQ(*edits, (RangeEditTexts{"10000", "300000", "0", "50"}));
    EXPECT_EQ(chart.BottomAxis().Minimum(), 10);
    EXPECT_EQ(chart.LeftAxis().Minimum(), 0);
}

TEST_F(TablePlottingTest, ReductionPlotsEveryNthRowOnlyInTheActiveEditor) {
    table.SetRowCount(11);
    for (int r = 1; r <= 10; ++r) {
        table.SetCell(1, r, QString::number(100000 * r));
        table.SetCell(2, r, QString::number(r));
    }
    // CheckBox1 ticks Reduction and SpinEdit1 is its row interval.
    table.CheckBox1 = true;
    table.SpinEdit1 = 3;
    env.EditorActive = true;
    Grid();
    // The active editor plots every third row, that is rows 1, 4, 7 and 10, each at its own
    // frequency with no 4 kHz steps between them.
    EXPECT_EQ(Xs(Edit()), (std::vector<double>{100, 400, 700, 1000}));
    env.EditorActive = false;
    Grid();
    // With the editor inactive every row is plotted, still without steps.
    EXPECT_EQ(Xs(Edit()), (std::vector<double>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    // Equal frequencies need no slope when Reduction is ticked.
    table.SetCell(1, 2, "100000");
    boxes.ClearRecords();
    Grid();
    EXPECT_TRUE(boxes.Records().isEmpty());
    // Row 2 now repeats 100000; all ten points stay and no box is shown.
    EXPECT_EQ(Edit().Count(), 10);
}

TEST_F(TablePlottingTest, PlottingClearsItsSeriesFirst) {
    Edit().AddXY(1, 1);
    Fill({{"150000", "40"}});
    Grid();
    // The stray point (1, 1) is gone, and the single row leaves only its closing point at 150.
    EXPECT_EQ(Xs(Edit()), std::vector<double>{150});
}

}  // namespace
}  // namespace quorvel
