/*
 * Checks the correction arithmetic used on measured levels: the probe current-to-field term, the
 * sum of the cable, LISN, antenna and amplifier tables at a whole-kHz frequency, and the
 * interpolation that reads those tables. SeriesCursor, which walks a table forwards and keeps its
 * position between calls, is compared against SeriesValueAt's bisection on seeded random tables,
 * one argument at a time and in blocks, including tables refilled in place while a cursor is open.
 * The last test holds RoundHalfAwayKhz to the general RoundHalfAway64 across edge values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "measurement/correction.h"
#include "measurement/series_value.h"
#include "platform/chart/chart_model.h"

namespace quorvel {
namespace {

// The wavelength in metres is 300000 / kHz; the near-field formula holds while that wavelength is
// at least twice the probe length, so 30000 kHz (10 m) and 75000 kHz (4 m = 2 x 2) are near field
// and 100000 kHz (3 m) is far field. A zero length, a zero distance or a non-positive frequency
// all give 0.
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
    // Each case must match its formula to 1e-9; the frequency is streamed so a failure names its
    // case.
    for (const Case& c : cases)
        EXPECT_NEAR(CurrentToFieldTerm(c.khz, c.length, c.distance), c.expected, 1e-9) << c.khz;
    // Checks the rounded values given in the case comments, so a slip in the formulas themselves
    // would also show up here.
    EXPECT_NEAR(CurrentToFieldTerm(30000, 2, 3), 28.0, 0.05);
    EXPECT_NEAR(CurrentToFieldTerm(100000, 2, 3), 35.96, 0.005);
}

// Cable, LISN and amplifier are subtracted and the antenna is added. At 800 kHz the cable reads 1
// + 2 x 0.8 = 2.6 and the LISN 10, while 800 lies past the antenna's last point and away from the
// one amplifier point, so those two count 0.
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
    // A nonzero length and distance add CurrentToFieldTerm at the same frequency on top of the
    // table sum.
    EXPECT_NEAR(CorrectionAt(chart, 500, 2, 3), 13 + CurrentToFieldTerm(500, 2, 3), 1e-12);
}

// The LISN table as the table plotter draws the rows 150000 Hz / 66, 500000 Hz / 56 in "log":
// points every 4 kHz.
TEST(CorrectionAt, LogPlottedLisnTableIsLinearBetweenItsPoints) {
    // g is the dB change per decade between the two rows, -10 / log10(500/150) = about -19.12.
    ChartModel chart;
    ChartSeries& lisn = chart.Series(ChartRole::Lisn);
    const double g = (56.0 - 66.0) / std::log10(500.0 / 150.0);
    // Points start at 150 and step by 4, so 302 and 306 are points. 302 reads 66 + g x
    // log10(302/150), about 66 - 5.81 = 60.19, matching the value checked below.
    for (int x = 150; x <= 498; x += 4) lisn.AddXY(x, 66 + g * std::log10(x / 150.0));
    for (int x = 500; x <= 4996; x += 4) lisn.AddXY(x, 56);
    lisn.AddXY(5000, 56);
    // CorrectionAt subtracts the LISN, hence the minus sign to get the table level back.
    EXPECT_NEAR(-CorrectionAt(chart, 302, 0, 0), 60.1876, 5e-5);
    const double at302 = lisn.YValue(lisn.IndexOfX(302));
    const double at306 = lisn.YValue(lisn.IndexOfX(306));
    // 303 lies a quarter of the way from 302 to 306, so the result is linear between the drawn
    // points and not along the log curve.
    EXPECT_NEAR(-CorrectionAt(chart, 303, 0, 0), at302 + (at306 - at302) / 4, 1e-12);
    // 4998 lies between 4996 and the closing point 5000, both 56; 5001 is past the table and
    // counts 0.
    EXPECT_DOUBLE_EQ(-CorrectionAt(chart, 4998, 0, 0), 56);
    EXPECT_DOUBLE_EQ(CorrectionAt(chart, 5001, 0, 0), 0);
}

// A fixed seed keeps the random tables reproducible. A step of 0 in x puts two points on one x, so
// the walk must choose the same side of a vertical step as the bisection does.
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
        // The argument advances by 0 to 2, so the same value is asked twice in a row, and the
        // range starts below the first point and runs past the last.
        for (qint64 at = -8; at <= static_cast<qint64>(x) + 3;
             at += std::uniform_int_distribution<int>(0, 2)(random)) {
            int walked = 0, bisected = 0;
            const double w = cursor.ValueAt(at, walked);
            const double b = SeriesValueAt(series, bisected, at);
            // Both the value and the count written to the out parameter must equal the
            // bisection's, exactly and not within a tolerance.
            ASSERT_EQ(walked, bisected) << round << " at " << at;
            ASSERT_EQ(w, b) << round << " at " << at;
        }
    }
}

// Clear and refill keep the same x values, so the cursor's stored position still lies between 100
// and 200. It must read the new levels: 150 is halfway to 40, giving 20, and 175 gives 30.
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

// Even rounds pass the coverage array and compare it to the bisection's count; odd rounds take the
// overload without one, which must still give the same values.
TEST(SeriesCursor, BlocksGiveTheBisectionsValuesAndCoverage) {
    // Random tables with vertical steps (also empty and one-point ones), sampled in blocks of
    // ascending whole-kHz arguments that start before the table and run past its end, with the
    // walk carried from block to block.
    std::mt19937 random(2121);
    std::uniform_int_distribution<int> stepX(0, 3);  // 0: a vertical step
    std::uniform_real_distribution<double> level(-20, 80);
    for (int round = 0; round < 80; ++round) {
        ChartModel chart;
        ChartSeries& series = chart.Series(ChartRole::Lisn);
        double x = std::uniform_int_distribution<int>(-5, 5)(random);
        // A count of 0 makes an empty table, and a count of 1 makes a table of a single point.
        const int count = std::uniform_int_distribution<int>(0, 60)(random);
        for (int i = 0; i < count; ++i) {
            series.AddXY(x, level(random));
            x += stepX(random);
        }
        std::vector<double> at;
        for (qint64 k = -8; k <= static_cast<qint64>(x) + 3;
             k += std::uniform_int_distribution<int>(0, 2)(random))
            at.push_back(static_cast<double>(k));
        SeriesCursor cursor(series);
        std::vector<double> values(at.size());
        std::vector<int> covered(at.size());
        // Blocks are 1 to 9 arguments long, capped by what remains, so the cursor's position
        // carries across block boundaries of every size.
        for (std::size_t begin = 0; begin < at.size();) {
            const std::size_t n =
                std::min<std::size_t>(at.size() - begin, std::uniform_int_distribution<int>(1, 9)(random));
            if (round % 2 == 0)
                cursor.SampleBlock(at.data() + begin, n, values.data() + begin, covered.data() + begin);
            else
                cursor.SampleBlock(at.data() + begin, n, values.data() + begin);
            begin += n;
        }
        for (std::size_t i = 0; i < at.size(); ++i) {
            int bisected = 0;
            const double b = SeriesValueAt(series, bisected, static_cast<qint64>(at[i]));
            ASSERT_EQ(values[i], b) << round << " at " << at[i];
            if (round % 2 == 0) {
                ASSERT_EQ(covered[i], bisected) << round << " at " << at[i];
            }
        }
    }
}

// The second table's last point moves from 200 to 300, so the new line rises 0.2 per kHz: 150
// reads 10 and 250 reads 30.
TEST(SeriesCursor, TableReplacedBetweenBlocksGivesTheNewTablesValues) {
    ChartModel chart;
    ChartSeries& table = chart.Series(ChartRole::Amp);
    table.AddXY(100, 0);
    table.AddXY(200, 10);
    SeriesCursor cursor(table);
    const double first[] = {120, 150};
    double values[2] = {};
    cursor.SampleBlock(first, 2, values);
    EXPECT_DOUBLE_EQ(values[0], 2);
    EXPECT_DOUBLE_EQ(values[1], 5);
    table.Clear();
    table.AddXY(100, 0);
    table.AddXY(300, 40);
    const double second[] = {150, 250};
    cursor.SampleBlock(second, 2, values);
    EXPECT_DOUBLE_EQ(values[0], 10);
    EXPECT_DOUBLE_EQ(values[1], 30);
}

// From 2^52 on every double is already whole, so values on both sides of that limit are included.
// 0.49999999999999994 is the largest double below 0.5, where adding 0.5 and truncating would
// wrongly give 1. Signed zero, the infinities and NaN must also match the general routine.
TEST(RoundHalfAwayKhz, AgreesWithTheGeneralRounding) {
    const double big = 4503599627370496.0;  // 2^52: from here on the general routine
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             0.49999999999999994,
                             1.5,
                             2.5,
                             -2.5,
                             149.99999,
                             150.5,
                             999999.4999,
                             1e6,
                             std::nextafter(big, 0.0),
                             big - 0.5,
                             big,
                             -big,
                             1e19,
                             -1e19,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double v : values) EXPECT_EQ(RoundHalfAwayKhz(v), RoundHalfAway64(v)) << v;
}

}  // namespace
}  // namespace quorvel
