/*
 * Tests the trace arithmetic: CalculateMath takes a left operand index, an operation index and a
 * right operand index, and writes the result into the Math series, drawn in red. The tests also
 * cover CombineSeries, which reads B at whole kilohertz, and the item lists and index-to-code and
 * index-to-series tables behind the choice boxes. The expected values show that outside its range
 * B counts as 0, and that a division by 0 leaves the point out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/chart/chart_model.h"
#include "results/trace_math.h"
#include "tests/common/qstring_printer.h"

namespace quorvel {
namespace {

// A over 100 .. 400 kHz at 10 dB + x/100; B covers 100 .. 250 kHz at 2 dB, 0 dB at 200 kHz.
void Fill(ChartModel& chart) {
    ChartSeries& a = chart.Series(ChartRole::Trace1Set1);
    for (double x : {100.0, 200.0, 300.0, 400.0}) a.AddXY(x, 10 + x / 100);
    ChartSeries& b = chart.Series(ChartRole::Trace2Set1);
    b.AddXY(100, 2);
    b.AddXY(200, 0);
    b.AddXY(250, 2);
}

// Copies the (x, y) pairs, so a whole series can be compared with EXPECT_EQ at exact double
// equality.
std::vector<std::pair<double, double>> Points(const ChartSeries& s) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < s.Count(); ++i) p.emplace_back(s.XValue(i), s.YValue(i));
    return p;
}

using P = std::vector<std::pair<double, double>>;

TEST(TraceMathTest, EachOperationWithBCoveringHalfOfA) {
    const struct {
        int operation;
        P expected;
    } cases[] = {
        {0, {{100, 9}, {200, 12}, {300, 13}, {400, 14}}},  {1, {{100, 13}, {200, 12}, {300, 13}, {400, 14}}},
        {2, {{100, 22}, {200, 0}, {300, 0}, {400, 0}}},    {3, {{100, 5.5}}},
        {4, {{100, 11}, {200, 12}, {300, 13}, {400, 14}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << c.operation);
        ChartModel chart;
        Fill(chart);
        CalculateMath(chart, 0, c.operation, 2);
        EXPECT_EQ(Points(chart.Series(ChartRole::Math)), c.expected);
        EXPECT_EQ(chart.Series(ChartRole::Math).DrawColour(), QColor(Qt::red));
    }
}

TEST(TraceMathTest, BIsReadAtWholeKilohertz) {
    ChartModel chart;
    ChartSeries& a = chart.Series(ChartRole::Set1);
    a.AddXY(150.4, 0);
    a.AddXY(150.6, 0);
    ChartSeries& b = chart.Series(ChartRole::Set2);
    b.AddXY(100, 100);
    b.AddXY(200, 200);
    // 150.4 is read at 150 kHz and 150.6 at 151 kHz, and B between (100, 100) and (200, 200) is
    // interpolated to 150 and 151; A's 0 adds nothing.
    CombineSeries(a, b, chart.Series(ChartRole::Math), '+');
    EXPECT_EQ(Points(chart.Series(ChartRole::Math)), P({{150.4, 150}, {150.6, 151}}));
}

TEST(TraceMathTest, SameSeriesTwiceEmptyAAndMissingOperands) {
    ChartModel chart;
    Fill(chart);
    // An operand minus itself gives 0 at every point of A.
    CalculateMath(chart, 0, 0, 0);
    EXPECT_EQ(Points(chart.Series(ChartRole::Math)), P({{100, 0}, {200, 0}, {300, 0}, {400, 0}}));
    CalculateMath(chart, 0, 4, 0);
    EXPECT_EQ(chart.Series(ChartRole::Math).Count(), 4);

    CalculateMath(chart, 7, 1, 0);  // "S2" is empty
    EXPECT_TRUE(chart.Series(ChartRole::Math).IsEmpty());

    Fill(chart);
    // The Math trace is filled first, so the next call's emptying can be seen.
    CalculateMath(chart, 0, 0, 2);
    CalculateMath(chart, -1, 1, 2);  // nothing selected on the left: the trace is only emptied
    EXPECT_TRUE(chart.Series(ChartRole::Math).IsEmpty());
    CalculateMath(chart, 0, 1, -1);
    EXPECT_TRUE(chart.Series(ChartRole::Math).IsEmpty());
}

TEST(TraceMathTest, ItemsAndCodes) {
    EXPECT_EQ(MathOperandItems(), QStringList({"T1S1", "T1S2", "T2S1", "T2S2", "T3S1", "T3S2", "S1", "S2"}));
    EXPECT_EQ(MathOperationItems(), QStringList({"-", "+", "*", "/", "max"}));
    const std::pair<int, char> codes[] = {{-1, '-'}, {0, '-'}, {1, '+'}, {2, '*'},
                                          {3, '/'},  {4, 'm'}, {5, '-'}};
    // Out-of-range indices, −1 and 5, fall back to '-'.
    for (const auto& [index, code] : codes) EXPECT_EQ(MathOperationCode(index), code) << index;
    const std::pair<int, int> series[] = {{0, 12}, {1, 13}, {2, 19}, {3, 20}, {4, 21},
                                          {5, 22}, {6, 7},  {7, 9},  {8, 0},  {-1, 0}};
    // Out-of-range operand indices, 8 and −1, give series number 0.
    for (const auto& [index, number] : series) EXPECT_EQ(MathOperandSeries(index), number) << index;
}

}  // namespace
}  // namespace quorvel
