// Series drawn from tables as runs: the steps are the points that adding 4 point by point gives,
// the look-ups agree with the laid-out points, the plot's column picks with a reduction of every
// point, and a series keeps its table until its points change.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/chart/chart_model.h"
#include "platform/chart/table_points.h"

namespace quorvel {
namespace {

struct Laid {
    std::vector<double> xs, ys;
};

Laid LayOut(const TablePoints& table) {
    Laid l;
    table.ForEach([&](double x, double y) {
        l.xs.push_back(x);
        l.ys.push_back(y);
    });
    return l;
}

TableRun LogRule(double g, double b) {
    TableRun rule;
    rule.rule = TableLevelRule::Log;
    rule.q = g;
    rule.r = b;
    return rule;
}

TableRun LinRule(double x0, double s, double l1) {
    TableRun rule;
    rule.rule = TableLevelRule::Linear;
    rule.p = x0;
    rule.q = s;
    rule.r = l1;
    return rule;
}

struct StepCase {
    const char* name;
    double x0, x1;
    bool skipNonPositive;
};

class TableStepsTest : public testing::TestWithParam<StepCase> {};

TEST_P(TableStepsTest, AreThePointsOfAddingFourPointByPoint) {
    const StepCase& c = GetParam();
    for (const TableRun& rule : {LogRule(-19.1249, 107.6), LinRule(c.x0, -0.0125, 66)}) {
        TablePointsBuilder builder;
        ASSERT_TRUE(builder.AddSteps(c.x0, c.x1, 4.0, rule, c.skipNonPositive));
        std::vector<double> xs, ys;
        for (double x = c.x0; x < c.x1; x += 4.0) {
            if (c.skipNonPositive && !(x > 0)) continue;
            xs.push_back(x);
            ys.push_back(rule.rule == TableLevelRule::Log ? std::log10(x) * rule.q + rule.r
                                                          : (x - rule.p) * rule.q + rule.r);
        }
        ASSERT_EQ(builder.Count(), static_cast<std::int64_t>(xs.size()));
        ChartModel chart;
        builder.Flush(chart.Series(1), QColor(Qt::red));
        EXPECT_EQ(chart.Series(1).Table() != nullptr, !xs.empty());
        EXPECT_EQ(chart.Series(1).XValues(), xs);
        EXPECT_EQ(chart.Series(1).YValues(), ys);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableStepsTest,
    testing::Values(StepCase{"wholeKhz", 150, 30000, false}, StepCase{"fractionalStart", 150.2, 170, false},
                    // Past every power of two up to 1 GHz: each crossing rounds the sum once.
                    StepCase{"roundedAtEachPowerOfTwo", 9.001, 1e6, false},
                    StepCase{"zeroStartKept", 0, 40, false}, StepCase{"zeroStartLeftOut", 0, 40, true},
                    StepCase{"subnormalStart", 1e-310, 20, false},
                    StepCase{"acrossTwoToThe52", 4503599627370496.0 - 1000.25, 4503599627370496.0 + 1000,
                             false},
                    StepCase{"acrossTwoToThe53", 9007199254740992.0 - 1000, 9007199254740992.0 + 1000, false},
                    StepCase{"emptyPair", 500, 500, false}, StepCase{"descendingPair", 500, 400, false}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(TableSteps, WhereAddingFourNoLongerMovesXByFourTheyAreRefused) {
    // 1e17 kHz: the doubles there are 16 apart, so x + 4 rounds back to x (the endless loop of
    // a table with two such neighbouring frequencies). Refused at once, nothing added.
    TablePointsBuilder builder;
    builder.AddPoint(100, 1);
    EXPECT_FALSE(builder.AddSteps(1e17, 1e17 + 5e7, 4.0, LogRule(1, 0), false));
    EXPECT_FALSE(builder.AddSteps(3.7e16, 3.7e16 + 40, 4.0, LinRule(3.7e16, 1, 0), false));
    EXPECT_EQ(builder.Count(), 1);
}

// Random ascending runs: stepped pairs in lin and log, single points, points shared by
// neighbouring runs.
std::shared_ptr<const TablePoints> RandomTable(std::mt19937& random) {
    TablePointsBuilder builder;
    std::uniform_real_distribution<double> level(-20, 80);
    double x = std::uniform_int_distribution<int>(1, 300)(random) + (random() % 2 ? 0.25 : 0.0);
    const int pairs = std::uniform_int_distribution<int>(1, 6)(random);
    for (int p = 0; p < pairs; ++p) {
        const double x1 = x + std::uniform_int_distribution<int>(0, 60)(random) + (random() % 3 ? 0.0 : 0.5);
        switch (random() % 3) {
            case 0:
                builder.AddPoint(x, level(random));
                if (random() % 2) builder.AddPoint(x1, level(random), random() % 2 ? 6.0 : 0.0);
                break;
            case 1:
                builder.AddSteps(x, x1, 4.0, LinRule(x, 0.37, level(random)), false);
                break;
            default:
                builder.AddSteps(x, x1, 4.0, LogRule(-15.5, level(random)), false);
                break;
        }
        x = x1;
    }
    builder.AddPoint(x, level(random));
    ChartModel chart;
    builder.Flush(chart.Series(1), QColor());
    return chart.Series(1).SharedTable();
}

TEST(TablePoints, LookUpsAgreeWithTheLaidOutPoints) {
    std::mt19937 random(50);
    for (int round = 0; round < 200; ++round) {
        const auto shared = RandomTable(random);
        const TablePoints& table = *shared;
        const Laid laid = LayOut(table);
        ASSERT_EQ(table.Count(), static_cast<std::int64_t>(laid.xs.size()));
        for (std::int64_t i = 0; i < table.Count(); ++i) {
            ASSERT_EQ(table.X(i), laid.xs[static_cast<std::size_t>(i)]) << round << " " << i;
            ASSERT_EQ(table.Y(i), laid.ys[static_cast<std::size_t>(i)]) << round << " " << i;
            ASSERT_EQ(table.CachedY(i), laid.ys[static_cast<std::size_t>(i)]) << round << " " << i;
        }
        std::vector<double> probes = laid.xs;
        for (double x = laid.xs.front() - 3; x < laid.xs.back() + 3; x += 0.75) probes.push_back(x);
        probes.push_back(std::numeric_limits<double>::infinity());
        probes.push_back(-std::numeric_limits<double>::infinity());
        for (double x : probes) {
            const auto lower = std::lower_bound(laid.xs.begin(), laid.xs.end(), x) - laid.xs.begin();
            const auto upper = std::upper_bound(laid.xs.begin(), laid.xs.end(), x) - laid.xs.begin();
            ASSERT_EQ(table.LowerBound(x), lower) << round << " at " << x;
            ASSERT_EQ(table.UpperBound(x), upper) << round << " at " << x;
        }
    }
}

// Every point reduced column by column, as the plot's reduction does: the point before and after
// the range, and per column its first, lowest, highest and last point.
std::vector<std::int64_t> ReduceEveryPoint(const Laid& l, double lower, double upper,
                                           const std::vector<double>& bounds) {
    std::vector<std::int64_t> picks;
    const auto n = static_cast<std::int64_t>(l.xs.size());
    const std::int64_t inFirst = std::lower_bound(l.xs.begin(), l.xs.end(), lower) - l.xs.begin();
    const std::int64_t inEnd = std::max(
        inFirst, static_cast<std::int64_t>(std::upper_bound(l.xs.begin(), l.xs.end(), upper) - l.xs.begin()));
    if (inFirst > 0) picks.push_back(inFirst - 1);
    const std::size_t columns = bounds.size() - 1;
    for (std::size_t c = 0; c < columns; ++c) {
        std::int64_t first = -1, low = -1, high = -1, last = -1;
        for (std::int64_t i = inFirst; i < inEnd; ++i) {
            const double x = l.xs[static_cast<std::size_t>(i)];
            const bool inColumn = x >= bounds[c] && (c + 1 == columns || x < bounds[c + 1]);
            if (!inColumn) continue;
            const double y = l.ys[static_cast<std::size_t>(i)];
            if (first < 0) first = low = high = i;
            if (y < l.ys[static_cast<std::size_t>(low)]) low = i;
            if (y > l.ys[static_cast<std::size_t>(high)]) high = i;
            last = i;
        }
        if (first < 0) continue;
        std::int64_t four[4] = {first, low, high, last};
        std::sort(four, four + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || four[k] != four[k - 1]) picks.push_back(four[k]);
    }
    if (inEnd < n) picks.push_back(inEnd);
    return picks;
}

TEST(TablePoints, ColumnPicksAreTheReductionOfEveryPoint) {
    std::mt19937 random(5050);
    for (int round = 0; round < 200; ++round) {
        const auto shared = RandomTable(random);
        const TablePoints& table = *shared;
        const Laid laid = LayOut(table);
        const double span = laid.xs.back() - laid.xs.front();
        std::uniform_real_distribution<double> at(laid.xs.front() - 5, laid.xs.back() + 5);
        double lower = at(random), upper = at(random);
        if (upper < lower) std::swap(lower, upper);
        if (round % 4 == 0) {
            lower = laid.xs.front();
            upper = laid.xs.back();
        }
        const int columns =
            std::uniform_int_distribution<int>(1, std::max(2, static_cast<int>(span / 3)))(random);
        std::vector<double> bounds;
        for (int c = 0; c <= columns; ++c) bounds.push_back(lower + (upper - lower) * c / columns);
        ASSERT_EQ(table.ColumnPicks(lower, upper, bounds), ReduceEveryPoint(laid, lower, upper, bounds))
            << round;
    }
}

TEST(TablePoints, LoweredGivesTheMarginLineOnce) {
    std::mt19937 random(7);
    const auto shared = RandomTable(random);
    const TablePoints& table = *shared;
    const auto lowered = table.Lowered(6);
    ASSERT_NE(lowered, nullptr);
    const Laid a = LayOut(table), b = LayOut(*lowered);
    EXPECT_EQ(b.xs, a.xs);
    for (std::size_t i = 0; i < a.ys.size(); ++i) EXPECT_EQ(b.ys[i], a.ys[i] - 6);
    EXPECT_EQ(lowered->Lowered(1), nullptr);
}

class TableSeriesTest : public testing::Test {
  protected:
    ChartSeries& Series() { return chart.Series(ChartRole::Cable); }
    // 100 kHz to 120 kHz in lin, then the closing point at 120.
    void Draw() {
        TablePointsBuilder builder;
        builder.AddSteps(100, 120, 4.0, LinRule(100, 0.5, 10), false);
        builder.AddPoint(120, 20);
        builder.Flush(Series(), QColor(Qt::red));
    }
    ChartModel chart;
};

TEST_F(TableSeriesTest, AnswersAsTheSeriesOfItsPoints) {
    const std::uint64_t revision = Series().DataRevision();
    Draw();
    ASSERT_NE(Series().Table(), nullptr);
    EXPECT_GT(Series().DataRevision(), revision);
    EXPECT_EQ(Series().PointColour(), QColor(Qt::red));
    EXPECT_EQ(Series().Count(), 6);
    EXPECT_EQ(Series().XValue(1), 104);
    EXPECT_EQ(Series().YValue(1), 12);
    EXPECT_TRUE(std::isnan(Series().XValue(6)));
    EXPECT_FALSE(Series().IsNull(0));
    EXPECT_FALSE(Series().IsNull(6));  // no point there, so no null point either
    EXPECT_FALSE(Series().IsNull(-1));
    EXPECT_EQ(Series().IndexOfX(116), 4);
    EXPECT_EQ(Series().IndexOfX(117), -1);
    EXPECT_EQ(Series().LowerBound(117), 5);
    EXPECT_EQ(Series().XValues(), (std::vector<double>{100, 104, 108, 112, 116, 120}));
    EXPECT_EQ(Series().YValues(), (std::vector<double>{10, 12, 14, 16, 18, 20}));
    std::vector<double> walked;
    Series().ForEachPoint([&](double x, double) { walked.push_back(x); });
    EXPECT_EQ(walked, Series().XValues());
    EXPECT_NE(Series().Table(), nullptr);  // laying out keeps the table
}

TEST_F(TableSeriesTest, AChangeOfItsPointsMakesThemTheSeriesOwn) {
    Draw();
    Series().AddXY(110, 99);
    EXPECT_EQ(Series().Table(), nullptr);
    EXPECT_EQ(Series().XValues(), (std::vector<double>{100, 104, 108, 110, 112, 116, 120}));
    EXPECT_EQ(Series().YValue(3), 99);

    Draw();  // onto a series that holds points: they stay, the table's join them in x order
    EXPECT_EQ(Series().Table(), nullptr);
    EXPECT_EQ(Series().Count(), 13);

    Series().Clear();
    Draw();
    Series().SetYValue(0, -1);
    EXPECT_EQ(Series().Table(), nullptr);
    EXPECT_EQ(Series().YValues(), (std::vector<double>{-1, 12, 14, 16, 18, 20}));

    Series().Clear();
    Draw();
    Series().Delete(0, 2);
    EXPECT_EQ(Series().XValues(), (std::vector<double>{108, 112, 116, 120}));

    Series().Clear();
    EXPECT_TRUE(Series().IsEmpty());
    EXPECT_EQ(Series().Table(), nullptr);
}

// Runs out of order (rows that go back) are put in x order as a stable sort of their points laid
// out would put them (equal x in the order added): kept as runs where no other point falls in
// between, laid out one by one where the runs would take more memory than the points.
TEST_F(TableSeriesTest, RunsOutOfOrderArePutInXOrder) {
    const struct {
        const char* name;
        std::function<void(TablePointsBuilder&)> draw;
        std::size_t maxRuns;  // 0: laid out
    } cases[] = {
        // A descending flat pair, then a step from 500: ties keep their order. A handful of
        // points take less memory than their runs.
        {"flat pair back",
         [](TablePointsBuilder& b) {
             b.AddPoint(500, 1);
             b.AddPoint(400, 2);
             b.AddSteps(500, 510, 4.0, LinRule(500, 1, 0), false);
         },
         0},
        // One swapped pair: 100 to 100,100 and 100,000 to 200,000 (a run from each power of two
        // on); only where both lie is it cut up.
        {"one swap",
         [](TablePointsBuilder& b) {
             b.AddSteps(100, 100'100, 4.0, LinRule(100, 1, 0), false);
             b.AddSteps(100'000, 200'000, 4.0, LinRule(100'000, -1, 0), false);
             b.AddPoint(200'000, 7);
         },
         70},
        // A swap near the start of a longer line: most stretches come before most points, yet
        // all of them take less memory than the points.
        {"swap near the start",
         [](TablePointsBuilder& b) {
             b.AddSteps(101, 100'101, 4.0, LinRule(101, 1, 0), false);
             b.AddSteps(50'000, 1'000'000, 4.0, LogRule(-10, 60), false);
         },
         25'100},
        // A long line, then a point inside it: the line is split around the point.
        {"point inside a line",
         [](TablePointsBuilder& b) {
             b.AddSteps(100, 100'100, 4.0, LogRule(-10, 60), false);
             b.AddPoint(5000, 3);
         },
         14},
        // Three lines over the same stretch: every point between the others'.
        {"on each other",
         [](TablePointsBuilder& b) {
             b.AddSteps(9, 20'009, 4.0, LogRule(-10, 60), false);
             b.AddSteps(9, 20'009, 4.0, LinRule(9, 0.5, 1), false);
             b.AddSteps(10, 20'010, 4.0, LinRule(10, 0.25, 2), false);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What a stable sort of the points laid out gives: a series that holds a point already
        // takes them one by one.
        ChartModel sorted;
        ChartSeries& want = sorted.Series(ChartRole::Cable);
        want.AddXY(-1, 0);
        TablePointsBuilder laid;
        c.draw(laid);
        laid.Flush(want, QColor());
        ASSERT_EQ(want.Table(), nullptr);

        TablePointsBuilder builder;
        c.draw(builder);
        Series().Clear();
        builder.Flush(Series(), QColor(Qt::red));
        ASSERT_EQ(Series().Table() != nullptr, c.maxRuns > 0);
        if (c.maxRuns > 0) EXPECT_LE(Series().Table()->Runs().size(), c.maxRuns);
        ASSERT_EQ(Series().Count() + 1, want.Count());
        for (int i = 0; i < Series().Count(); ++i) {
            ASSERT_EQ(Series().XValue(i), want.XValue(i + 1)) << i;
            ASSERT_EQ(Series().YValue(i), want.YValue(i + 1)) << i;
        }
        EXPECT_EQ(Series().PointColour(), QColor(Qt::red));
    }
    // Nothing drawn changes nothing.
    const std::uint64_t revision = Series().DataRevision();
    TablePointsBuilder().Flush(Series(), QColor(Qt::blue));
    EXPECT_EQ(Series().DataRevision(), revision);
    EXPECT_NE(Series().PointColour(), QColor(Qt::blue));
}

// A long line and another over its start on the same x: more points than are laid out and sorted
// at once, so the stretches stay runs, however many interleave, in the order a sort would give.
TEST_F(TableSeriesTest, ALongLineWithAnotherOverItsStartStaysRuns) {
    const TableRun a = LinRule(9, 0.001, 1);
    const TableRun b = LinRule(9, -0.5, 2);
    TablePointsBuilder builder;
    builder.AddSteps(9, 9 + 4.0 * 4'500'000, 4.0, a, false);
    builder.AddSteps(9, 9 + 4.0 * 1000, 4.0, b, false);
    builder.Flush(Series(), QColor());
    ASSERT_NE(Series().Table(), nullptr);
    EXPECT_LT(Series().Table()->Runs().size(), 2100u);
    ASSERT_EQ(Series().Count(), 4'501'000);
    for (int i = 0; i < 2000; ++i) {
        const double x = 9 + 4.0 * (i / 2);
        ASSERT_EQ(Series().XValue(i), x) << i;
        ASSERT_EQ(Series().YValue(i), (i % 2 == 0 ? a : b).Level(x)) << i;
    }
    EXPECT_EQ(Series().XValue(2000), 9 + 4.0 * 1000);
    EXPECT_EQ(Series().XValue(4'500'999), 9 + 4.0 * 4'499'999);
}

}  // namespace
}  // namespace quorvel
