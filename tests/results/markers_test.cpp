/*
 * Checks the marker helpers: the texts MakeMarker builds for each set, level and limit; the
 * second-limit rule over two detectors; the 50-entry marker table; the A/B delta box; harmonic
 * lists; copying markers into peak lists and grid rows; and margin lines drawn under the limit
 * series. Much of the output uses the global decimal separator, so the fixture sets "." around
 * each test, and several tests switch to "," to see which texts follow it. Building a marker
 * leaves the separator at "." as a side effect, and the tests that set "," again after it rely on
 * that.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/decimal_separator.h"
#include "platform/chart/chart_model.h"
#include "results/markers.h"
#include "tests/common/qstring_printer.h"

namespace quorvel {
namespace {

// Every test starts from "." and leaves it so.
class MarkersTest : public ::testing::Test {
  protected:
    // The separator is global state; resetting it in both SetUp and TearDown keeps one test's ","
    // from reaching the next.
    void SetUp() override { SetDecimalSeparator(QLatin1Char('.')); }
    void TearDown() override { SetDecimalSeparator(QLatin1Char('.')); }
};

// One row of expectations: marker set, measured level, limit, expected y, margin text, and the
// label in dBuV, dBm and dBpW.
struct MarkerCase {
    int set;
    double level;
    double limit;
    double y;
    const char* gap;
    const char* dbuv;
    const char* dbm;
    const char* dbpw;
};

TEST_F(MarkersTest, MarkerTextsFollowSetLevelAndLimit) {
    // Gap is limit minus level (60 − 45.6 = 14.40, 10 − (−45.5) = 55.50), and a 0 limit leaves it
    // empty. With set 1, y is the level rounded (45.6 and 45.5 to 46, −45.5 to −46); with set 2 it
    // is the level itself. The dBm text is dBuV − 106.99 (45.60 to −61.39), and dBpW is dBuV − 17
    // (45.60 to 28.60).
    const MarkerCase cases[] = {
        {1, 45.6, 60, 46, "14.40", "3 150.000 kHz 45.60 dBuV", "3 150.000 kHz -61.39 dBm",
         "3 150.000 kHz 28.60 dBpW"},
        {2, 45.6, 60, 45.6, "14.40", "3 150.000 kHz 45.60 dBuV", "3 150.000 kHz -61.39 dBm",
         "3 150.000 kHz 28.60 dBpW"},
        {1, 45.5, 0, 46, "", "3 150.000 kHz 45.50 dBuV", "3 150.000 kHz -61.49 dBm",
         "3 150.000 kHz 28.50 dBpW"},
        {1, -45.5, 10, -46, "55.50", "3 150.000 kHz -45.50 dBuV", "3 150.000 kHz -152.49 dBm",
         "3 150.000 kHz -62.50 dBpW"},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " level " << c.level << " limit " << c.limit);
        const marker m = MakeMarker(c.set, 3, 150, c.level, c.limit, 0);
        EXPECT_DOUBLE_EQ(m.y, c.y);
        EXPECT_DOUBLE_EQ(m.x, 150);
        EXPECT_EQ(m.freq, "150");
        EXPECT_EQ(m.gap, QString::fromLatin1(c.gap));
        // The pow string is the same text as dBuV.
        EXPECT_EQ(m.dBuV, m.pow);
        EXPECT_EQ(m.s_dbuV, QString::fromLatin1(c.dbuv));
        EXPECT_EQ(m.s_dbm, QString::fromLatin1(c.dbm));
        EXPECT_EQ(m.s_dbpW, QString::fromLatin1(c.dbpw));
    }
}

TEST_F(MarkersTest, MarkerTextsUseTheSeparatorOfTheMoment) {
    // With "," the stored numeric strings take the comma, and lim2 40 becomes "40,00". The
    // frequency formatting inside MakeMarker sets ".", so the label built after it shows "150.500"
    // and "45.60", and the separator is left at ".".
    SetDecimalSeparator(QLatin1Char(','));
    const marker m = MakeMarker(2, 1, 150.5, 45.6, 60.25, 40);
    EXPECT_EQ(m.freq, "150,5");
    EXPECT_EQ(m.lim, "60,25");
    EXPECT_EQ(m.lim2, "40,00");
    EXPECT_EQ(m.dBuV, "45,60");
    // The frequency display sets "." and the label texts after it keep that.
    EXPECT_EQ(m.s_dbuV, "1 150.500 kHz 45.60 dBuV");
    EXPECT_EQ(DecimalSeparator(), QLatin1Char('.'));
}

TEST_F(MarkersTest, ClickTextShowsTheDisplayUnit) {
    // The printed value is the level plus the offset passed in (45.6 − 106.9897 = −61.39), and
    // 1500 kHz is shown as 1.500 MHz. The unit is printed as given.
    EXPECT_EQ(MarkerClickText(2, 1500, 45.6, -106.9897, "dBm"), "2 1.500 MHz -61.39 dBm");
    EXPECT_EQ(MarkerClickText(1, 150, 45.6, 0, QString::fromUtf8("dBµV")),
              QString::fromUtf8("1 150.000 kHz 45.60 dBµV"));
}

// From the cases: a second detector of POS or QPEAK gives the 20; AVG gives 10 when the first is
// POS or QPEAK; anything else gives 0. Lower-case "pos" counts as unknown, so names match
// case-sensitively.
TEST_F(MarkersTest, SecondLimitRuleOverBothDetectors) {
    const struct {
        const char* det1;
        const char* det2;
        double expected;
    } cases[] = {
        {"POS", "POS", 20},     {"POS", "QPEAK", 20}, {"POS", "AVG", 10}, {"QPEAK", "AVG", 10},
        {"AVG", "POS", 20},     {"AVG", "QPEAK", 20}, {"AVG", "RMS", 0},  {"", "", 0},
        {"QPEAK", "QPEAK", 20}, {"pos", "AVG", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.det1 << " / " << c.det2);
        EXPECT_DOUBLE_EQ(SecondLimitValue(c.det1, c.det2, 10, 20), c.expected);
    }
    // A 0 second limit still prints as "0.00" in lim2.
    EXPECT_EQ(MakeMarker(1, 1, 100, 30, 40, SecondLimitValue("AVG", "RMS", 10, 20)).lim2, "0.00");
}

// The table fills entries[1] to [50]. The 51st add returns Full and leaves entry 50 (x 100 + 50 =
// 150) in place. Removing the last marker frees that slot for the next add, and removing from an
// empty table keeps the count at 0.
TEST_F(MarkersTest, FiftiethMarkerIsTakenTheFiftyFirstRefusedUntilClearLast) {
    MarkerTable table;
    for (int n = 1; n <= 50; ++n)
        ASSERT_EQ(AddMarker(table, MakeMarker(1, n, 100 + n, 30, 40, 0)), MarkerAddResult::Added);
    EXPECT_EQ(table.Count(), 50);
    EXPECT_EQ(AddMarker(table, MakeMarker(1, 51, 999, 30, 40, 0)), MarkerAddResult::Full);
    EXPECT_EQ(table.Count(), 50);
    EXPECT_DOUBLE_EQ(table.entries[50].x, 150);
    RemoveLastMarker(table);
    EXPECT_EQ(table.Count(), 49);
    EXPECT_EQ(AddMarker(table, MakeMarker(1, 50, 777, 30, 40, 0)), MarkerAddResult::Added);
    EXPECT_DOUBLE_EQ(table.entries[50].x, 777);
    MarkerTable empty;
    RemoveLastMarker(empty);
    EXPECT_EQ(empty.Count(), 0);
}

// Units are one-hot for dBµV, dBpW, dBm. A marker counts as set only by a non-zero frequency, so
// the last case (level but no frequencies) returns nothing. With both markers set, lines join with
// "\r", giving Δf = 300.5 − 150 = 150.5 kHz and Δp = 40 − 35.25 = 4.75. In dBpW, 40 shows as
// 23.00; in dBm it shows as −66.99, with 2000 kHz as 2.000000 MHz.
TEST_F(MarkersTest, DeltaBoxTextForEachMarkerState) {
    const struct {
        double a, la, b, lb;
        std::array<bool, 3> units;
        const char* text;  // nullptr: the box keeps its text
    } cases[] = {
        {150, 40, 0, 0, {true, false, false}, "A 150.000000 kHz  40.00 dBµV"},
        {0, 0, 300.5, 35.25, {true, false, false}, "B 300.500000 kHz  35.25 dBµV"},
        {150,
         40,
         300.5,
         35.25,
         {true, false, false},
         "A 150.000000 kHz  40.00 dBµV\rB 300.500000 kHz  35.25 dBµV\rΔf=150.500000 kHz Δp=4.75 dB"},
        {150, 40, 0, 0, {false, true, false}, "A 150.000000 kHz  23.00 dBpW"},
        {0, 0, 2000, 40, {false, false, true}, "B 2.000000 MHz  -66.99 dBm"},
        {0, 40, 0, 0, {true, false, false}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        ChartMarks marks;
        marks.MarkerAFreq = c.a;
        marks.MarkerALevel = c.la;
        marks.MarkerBFreq = c.b;
        marks.MarkerBLevel = c.lb;
        // The deltas must be computed before the text, because the three-line case prints them.
        UpdateDeltaDifferences(marks);
        const std::optional<QString> text = DeltaBoxText(marks, c.units);
        if (c.text == nullptr) {
            EXPECT_FALSE(text.has_value());
        } else {
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(*text, QString::fromUtf8(c.text));
        }
    }
}

// The level delta B − A (50 − 30 = 20) is set even with one frequency missing. The frequency delta
// stays 0 until both are set, then becomes A − B = 200 − 150 = 50.
TEST_F(MarkersTest, DeltaDifferencesNeedBothFrequencies) {
    ChartMarks marks;
    marks.MarkerAFreq = 200;
    marks.MarkerALevel = 30;
    marks.MarkerBLevel = 50;
    UpdateDeltaDifferences(marks);
    EXPECT_DOUBLE_EQ(marks.MarkerDeltaFreq, 0);
    EXPECT_DOUBLE_EQ(marks.MarkerDeltaLevel, 20);
    marks.MarkerBFreq = 150;
    UpdateDeltaDifferences(marks);
    EXPECT_DOUBLE_EQ(marks.MarkerDeltaFreq, 50);
    marks.MarkerAMarks << "A=200";
    // Clearing empties the mark lists and zeroes the frequencies and levels; the sum covers the
    // four values that were non-zero before.
    ClearDeltaMarkers(marks);
    EXPECT_TRUE(marks.MarkerAMarks.isEmpty());
    EXPECT_DOUBLE_EQ(marks.MarkerAFreq + marks.MarkerBFreq + marks.MarkerDeltaLevel + marks.MarkerBLevel, 0);
}

TEST_F(MarkersTest, HarmonicsOfOrderSevenAtOneHundredKilohertz) {
    // True gives multiples n·100; false gives quotients 100/n, written with 15 significant digits
    // (100/3 as 33.3333333333333). These strings follow the current separator, and order 0 gives
    // an empty list.
    EXPECT_EQ(HarmonicEntries(100, 7, true),
              QStringList({"1=100", "2=200", "3=300", "4=400", "5=500", "6=600", "7=700"}));
    EXPECT_EQ(HarmonicEntries(100, 7, false),
              QStringList({"1=100", "2=50", "3=33.3333333333333", "4=25", "5=20", "6=16.6666666666667",
                           "7=14.2857142857143"}));
    SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(HarmonicEntries(100, 3, false).at(2), "3=33,3333333333333");
    EXPECT_TRUE(HarmonicEntries(100, 0, true).isEmpty());
}

TEST_F(MarkersTest, CopyAfterTheSeparatorChangedIsComplete) {
    MarkerTable set1;
    AddMarker(set1, MakeMarker(1, 1, 150.5, 45.6, 60, 60));
    AddMarker(set1, MakeMarker(1, 2, 2000, 30, 0, 0));
    const QString label1 = set1.entries[1].s_dbuV;
    SetDecimalSeparator(QLatin1Char(','));
    // The copy is built after switching to ",". List texts, freqs, levels and peak lines take the
    // comma, while the frequency in the peak texts and the grid's frequency column keep ".".
    const std::optional<MarkerPeakCopy> copy = BuildMarkerPeakCopy(set1, 1);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->peakList,
              QStringList({"1 150.500 kHz 45.60 dBuV Margin 14,40dB", "2 2.000 MHz 30.00 dBuV Margin dB"}));
    EXPECT_EQ(copy->freqs, QStringList({"150,5", "2000"}));
    EXPECT_EQ(copy->levels, QStringList({"45,60", "30,00"}));
    // Each peak line holds number; frequency; level; margin; limit; second limit, with two
    // decimals.
    EXPECT_EQ(copy->peakLines,
              QStringList({"1;150,50;45,60;14,40;60,00;60,00;", "2;2000,00;30,00;-30,00;0,00;0,00;"}));
    ASSERT_EQ(copy->gridRows.size(), 2u);
    EXPECT_EQ(copy->gridRows[0], QStringList({"1", "", "150.500", "45,60", "60,00", "14,40"}));
    EXPECT_EQ(copy->gridRows[1], QStringList({"2", "", "2000.000", "30,00", "0,00", ""}));
    // The chart's labels keep the texts they got.
    EXPECT_EQ(set1.entries[1].s_dbuV, label1);

    MarkerTable set2;
    AddMarker(set2, MakeMarker(2, 1, 150.5, 45.6, 60, 0));
    // Set 2's grid shows the frequency as the stored "150,5" rather than set 1's three-decimal
    // "150.500".
    SetDecimalSeparator(QLatin1Char(','));  // the frequency display of the new marker set "."
    EXPECT_EQ(BuildMarkerPeakCopy(set2, 2)->gridRows[0].at(2), "150,5");
}

TEST_F(MarkersTest, CopyWithoutMarkersEmptiesAndABrokenMarkerChangesNothing) {
    // No markers gives an empty copy, not none. A single NaN level makes the whole copy none
    // rather than a partial one.
    const std::optional<MarkerPeakCopy> none = BuildMarkerPeakCopy(MarkerTable{}, 1);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->peakList.isEmpty());
    EXPECT_TRUE(none->gridRows.empty());

    MarkerTable table;
    AddMarker(table, MakeMarker(1, 1, 150, 45, 60, 0));
    AddMarker(table, MakeMarker(1, 2, 200, std::numeric_limits<double>::quiet_NaN(), 60, 0));
    EXPECT_FALSE(BuildMarkerPeakCopy(table, 1).has_value());
}

TEST_F(MarkersTest, MarginLinesFollowTheLimitsPointByPoint) {
    ChartModel chart;
    chart.Series(ChartRole::Lim1).AddXY(150, 66);
    chart.Series(ChartRole::Lim1).AddXY(500, 56);
    chart.Series(ChartRole::Lim2).AddXY(150, 79);
    chart.Series(ChartRole::Margin1).AddXY(1, 1);  // replaced
    // Margin 1 is Lim1 − 6 at each x (66 to 60, 56 to 50), and margin 2 is Lim2 − 3.5 (79 to
    // 75.5). The old (1,1) point is replaced, not kept, and each margin takes its limit's colour.
    DrawMarginLines(chart, 6, 3.5);
    const ChartSeries& m1 = chart.Series(ChartRole::Margin1);
    ASSERT_EQ(m1.Count(), 2);
    EXPECT_DOUBLE_EQ(m1.XValue(0), 150);
    EXPECT_DOUBLE_EQ(m1.YValue(0), 60);
    EXPECT_DOUBLE_EQ(m1.YValue(1), 50);
    EXPECT_EQ(m1.DrawColour(), chart.Colours().Lim1);
    const ChartSeries& m2 = chart.Series(ChartRole::Margin2);
    ASSERT_EQ(m2.Count(), 1);
    EXPECT_DOUBLE_EQ(m2.YValue(0), 75.5);
    EXPECT_EQ(m2.DrawColour(), chart.Colours().Lim2);
}

TEST_F(MarkersTest, MarginLinesOfALimitDrawnFromRowsAreItsRunsLowered) {
    // A limit drawn from table rows (runs of 4 kHz steps) and the same points held one by one.
    ChartModel runs, points;
    TablePointsBuilder builder;
    TableRun rule;
    rule.rule = TableLevelRule::Log;
    rule.q = -19.1249;
    rule.r = 107.6;
    // Steps of 4 kHz from 150.2 to 30000 under the Log rule, then a closing point at (30000, 50);
    // Flush writes them to Lim1 as runs.
    ASSERT_TRUE(builder.AddSteps(150.2, 30000, 4.0, rule, false));
    builder.AddPoint(30000, 50);
    builder.Flush(runs.Series(ChartRole::Lim1), QColor());
    ASSERT_NE(runs.Series(ChartRole::Lim1).Table(), nullptr);
    std::vector<double> xs = runs.Series(ChartRole::Lim1).XValues(),
                        ys = runs.Series(ChartRole::Lim1).YValues();
    // The same values read back from the runs become a plain point series in the second chart.
    points.Series(ChartRole::Lim1).AddPoints(xs, ys);
    DrawMarginLines(runs, 6, 3.5);
    DrawMarginLines(points, 6, 3.5);
    const ChartSeries& margin = runs.Series(ChartRole::Margin1);
    // The margin of a run-drawn limit keeps a run table, yet yields exactly the points of the
    // margin drawn point by point.
    EXPECT_NE(margin.Table(), nullptr);
    EXPECT_EQ(margin.XValues(), points.Series(ChartRole::Margin1).XValues());
    EXPECT_EQ(margin.YValues(), points.Series(ChartRole::Margin1).YValues());
    EXPECT_EQ(margin.DrawColour(), runs.Colours().Lim1);
}

}  // namespace
}  // namespace quorvel
