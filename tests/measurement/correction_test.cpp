#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "measurement/correction.h"
#include "measurement/series_value.h"
#include "platform/chart/chart_model.h"

namespace quorvel {
namespace {

TEST(CurrentToFieldTerm, NearAndFarFieldOfTheProbe) {
    struct Case {
        qint64 khz;
        double length, distance, expected;
    } cases[] = {
        {30000, 2, 3, 20 * std::log10(30000 * 0.001256637 * 2 / 3)},  // lambda 10 m: near field, about 28.0
        {100000, 2, 3, 20 * std::log10(188.4955592 / 3)},  // lambda 3 m < 2L: far field, about 35.96
        {75000, 2, 3, 20 * std::log10(75000 * 0.001256637 * 2 / 3)},  // lambda 4 m = 2L: still near field
        {30000, 0, 3, 0},
        {30000, 2, 0, 0},
        {0, 2, 3, 0},
        {-5, 2, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CurrentToFieldTerm(c.khz, c.length, c.distance), c.expected, 1e-9) << c.khz;
    EXPECT_NEAR(CurrentToFieldTerm(30000, 2, 3), 28.0, 0.05);
    EXPECT_NEAR(CurrentToFieldTerm(100000, 2, 3), 35.96, 0.005);
}

TEST(CorrectionAt, SumsTheFourTablesAndTheProbeAtWholeKhz) {
    ChartModel chart;
    chart.Series(ChartRole::Cable).AddXY(0, 1);
    chart.Series(ChartRole::Cable).AddXY(1000, 3);  // 2.0 at 500 kHz
    chart.Series(ChartRole::Lisn).AddXY(100, 10);
    chart.Series(ChartRole::Lisn).AddXY(900, 10);
    chart.Series(ChartRole::Ant).AddXY(400, 20);
    chart.Series(ChartRole::Ant).AddXY(600, 40);  // 30 at 500 kHz
    chart.Series(ChartRole::Amp).AddXY(500, 5);
    // At 500 kHz: -2 - 10 + 30 - 5.
    EXPECT_DOUBLE_EQ(CorrectionAt(chart, 500, 0, 0), 13);
    // 499.5 rounds half away to 500: the same sum.
    EXPECT_DOUBLE_EQ(CorrectionAt(chart, 499.5, 0, 0), 13);
    // Outside the antenna and amplifier tables they count 0.
    EXPECT_DOUBLE_EQ(CorrectionAt(chart, 800, 0, 0), -2.6 - 10);
    EXPECT_NEAR(CorrectionAt(chart, 500, 2, 3), 13 + CurrentToFieldTerm(500, 2, 3), 1e-12);
}

// The LISN table as the table plotter draws the rows 150000 Hz / 66, 500000 Hz / 56 in "log":
// points every 4 kHz.
TEST(CorrectionAt, LogPlottedLisnTableIsLinearBetweenItsPoints) {
    ChartModel chart;
    ChartSeries& lisn = chart.Series(ChartRole::Lisn);
    const double g = (56.0 - 66.0) / std::log10(500.0 / 150.0);
    for (int x = 150; x <= 498; x += 4) lisn.AddXY(x, 66 + g * std::log10(x / 150.0));
    for (int x = 500; x <= 4996; x += 4) lisn.AddXY(x, 56);
    lisn.AddXY(5000, 56);
    EXPECT_NEAR(-CorrectionAt(chart, 302, 0, 0), 60.1876, 5e-5);
    const double at302 = lisn.YValue(lisn.IndexOfX(302));
    const double at306 = lisn.YValue(lisn.IndexOfX(306));
    EXPECT_NEAR(-CorrectionAt(chart, 303, 0, 0), at302 + (at306 - at302) / 4, 1e-12);
    EXPECT_DOUBLE_EQ(-CorrectionAt(chart, 4998, 0, 0), 56);
    EXPECT_DOUBLE_EQ(CorrectionAt(chart, 5001, 0, 0), 0);
}

TEST(SeriesCursor, WalkGivesTheBisectionsValues) {
    std::mt19937 random(21);
    std::uniform_int_distribution<int> stepX(0, 3);  // 0: a vertical step
    std::uniform_real_distribution<double> level(-20, 80);
    for (int round = 0; round < 50; ++round) {
        ChartModel chart;
        ChartSeries& series = chart.Series(ChartRole::Cable);
        double x = std::uniform_int_distribution<int>(-5, 5)(random);
        const int count = std::uniform_int_distribution<int>(1, 60)(random);
        for (int i = 0; i < count; ++i) {
            series.AddXY(x, level(random));
            x += stepX(random);
        }
        SeriesCursor cursor(series);
        for (qint64 at = -8; at <= static_cast<qint64>(x) + 3;
             at += std::uniform_int_distribution<int>(0, 2)(random)) {
            int walked = 0, bisected = 0;
            const double w = cursor.ValueAt(at, walked);
            const double b = SeriesValueAt(series, bisected, at);
            ASSERT_EQ(walked, bisected) << round << " at " << at;
            ASSERT_EQ(w, b) << round << " at " << at;
        }
    }
}

TEST(SeriesCursor, TableReplacedUnderTheWalkGivesTheNewTablesValues) {
    // A project loaded while the evaluation pumps events refills a table in place: the same x,
    // other levels, and the walk goes on between the same two points.
    ChartModel chart;
    ChartSeries& table = chart.Series(ChartRole::Ant);
    table.AddXY(100, 0);
    table.AddXY(200, 10);
    SeriesCursor cursor(table);
    EXPECT_DOUBLE_EQ(cursor.ValueAt(150), 5);
    table.Clear();
    table.AddXY(100, 0);
    table.AddXY(200, 40);
    EXPECT_DOUBLE_EQ(cursor.ValueAt(150), 20);
    EXPECT_DOUBLE_EQ(cursor.ValueAt(175), 30);
}

}  // namespace
}  // namespace quorvel
