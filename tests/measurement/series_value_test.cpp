/*
 * Checks SeriesValueAt against a table of cases. Each case lays its points into a fresh chart
 * series and reads the level at one integer x, through the overload with the range flag and
 * through the one without it, and both must give the case's level.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "measurement/series_value.h"
#include "platform/chart/chart_model.h"

namespace quorvel {
namespace {

// inRange is the expected flag: 1 from the first x to the last x inclusive, and -1 outside them or
// on an empty series, where y is then 0.
struct ValueCase {
    const char* name;
    std::vector<std::pair<double, double>> points;
    qint64 x;
    int inRange;
    double y;
};

class SeriesValueAtTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SeriesValueAtTest, GivesTheLevelAndTheRangeFlag) {
    const ValueCase& c = GetParam();
    ChartModel chart;
    ChartSeries& series = chart.Series(1);
    for (const auto& [x, y] : c.points) series.AddXY(x, y);
    // Starts at 0, so both an expected -1 and an expected 1 show that the call wrote the flag.
    int inRange = 0;
    EXPECT_DOUBLE_EQ(SeriesValueAt(series, inRange, c.x), c.y);
    EXPECT_EQ(inRange, c.inRange);
    EXPECT_DOUBLE_EQ(SeriesValueAt(series, c.x), c.y);
}

// The ramp rises, then falls. "between" at 150 gives 10 + (150 - 100) / (200 - 100) * 10 = 15, and
// "falling" at 300 lies halfway from 20 down to 0, giving 10.
const std::vector<std::pair<double, double>> kRamp = {{100, 10}, {200, 20}, {400, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesValueAtTest,
    ::testing::Values(ValueCase{"empty", {}, 100, -1, 0}, ValueCase{"below", kRamp, 99, -1, 0},
                      ValueCase{"above", kRamp, 401, -1, 0}, ValueCase{"first", kRamp, 100, 1, 10},
                      ValueCase{"last", kRamp, 400, 1, 0}, ValueCase{"exact", kRamp, 200, 1, 20},
                      ValueCase{"between", kRamp, 150, 1, 15}, ValueCase{"falling", kRamp, 300, 1, 10},
                      // Two points at 200: the first of the step counts at the step's x, the
                      // second just after it.
                      ValueCase{"stepFirst", {{100, 10}, {200, 20}, {200, 50}, {300, 50}}, 200, 1, 20},
                      ValueCase{"stepAfter", {{100, 10}, {200, 20}, {200, 50}, {300, 70}}, 250, 1, 60},
                      ValueCase{"onePoint", {{500, 42}}, 500, 1, 42},
                      ValueCase{"onePointOff", {{500, 42}}, 501, -1, 0},
                      ValueCase{"stepAtStart", {{100, 5}, {100, 9}, {200, 9}}, 100, 1, 5}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
