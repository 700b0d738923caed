// The snap cursor's rules: the point it snaps to, where an arrow key takes it, where it starts, and
// the cursor itself as "Snap", the set buttons and the keys drive it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/chart/chart_model.h"
#include "results/snap_cursor.h"

using namespace quorvel;

namespace {

// A NaN y value marks a break in the line; the tables below expect a break never to be a place the
// cursor snaps to.
constexpr double kBreak = std::numeric_limits<double>::quiet_NaN();

struct Point {
    double x, y;
};

// The series is cleared first, so refilling the same series replaces its points; SnapPointX below
// refills one series three times and relies on this.
void Fill(ChartSeries& series, const std::vector<Point>& points) {
    series.Clear();
    for (const Point& p : points) series.AddXY(p.x, p.y);
}

// Points 10 apart, much more than the one-unit step, so each step ends on the next point: from 104
// a step right reaches 105, and the first point at or right of it is 110.
const std::vector<Point> kSparse = {{100, 1}, {110, 2}, {120, 3}};
// Points 0.25 apart, closer than a unit: from 100 a step right reaches 101, which is itself a
// point, so the dense points in between are passed over.
const std::vector<Point> kDense = {{100, 1}, {100.25, 1}, {100.5, 1}, {100.75, 1}, {101, 1}, {101.25, 1}};
const std::vector<Point> kWithBreak = {{100, 1}, {105, kBreak}, {110, 2}};
// Two points share x = 110; a step right from 110 reaches 111 and goes on to 120, so the duplicate
// does not hold the cursor.
const std::vector<Point> kEqualX = {{100, 1}, {110, 2}, {110, 3}, {120, 4}};
// With no snappable point at all, a step moves exactly one unit, as the empty trace does.
const std::vector<Point> kOnlyBreaks = {{100, kBreak}, {110, kBreak}};
const std::vector<Point> kEmpty = {};

// One row of the step table: `points` refers to one of the tables above, which live for the whole
// program; `direction` is +1 or -1; `to` is the x expected after one step from `from`.
struct StepCase {
    const char* what;
    const std::vector<Point>* points;
    double from;
    int direction;
    double to;
};

// gtest calls this to print a parameter in failure output, so a failing row shows its description
// and not its raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.what;
}

class SnapCursorStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SnapCursorStepTest, MovesOneUnitThenOnToAPoint) {
    const StepCase& c = GetParam();
    ChartModel chart;
    ChartSeries& series = chart.Series(ChartRole::Set1);
    Fill(series, *c.points);
    // With points but none further in the direction, the cursor stays where it is (120 right stays
    // 120, 100 left stays 100); only with no points does it move the bare unit (50 gives 51 or
    // 49).
    EXPECT_DOUBLE_EQ(SnapCursorStep(series, c.from, c.direction), c.to) << c.what;
}

// Rows are named case0, case1, … because gtest test names allow only letters, digits and
// underscores, and the descriptions hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SnapCursorStepTest,
    ::testing::Values(StepCase{"points further apart than a unit: the next point", &kSparse, 100, +1, 110},
                      StepCase{"and the one after", &kSparse, 110, +1, 120},
                      StepCase{"to the left", &kSparse, 120, -1, 110},
                      StepCase{"the last point keeps it", &kSparse, 120, +1, 120},
                      StepCase{"the first point keeps it", &kSparse, 100, -1, 100},
                      StepCase{"from between points to the right", &kSparse, 104, +1, 110},
                      StepCase{"from between points to the left", &kSparse, 104, -1, 100},
                      StepCase{"dense points: one unit to the right", &kDense, 100, +1, 101},
                      StepCase{"dense points: one unit to the left", &kDense, 101.25, -1, 100.25},
                      StepCase{"a line break is no point", &kWithBreak, 100, +1, 110},
                      StepCase{"nor to the left", &kWithBreak, 110, -1, 100},
                      StepCase{"equal x values are one place", &kEqualX, 110, +1, 120},
                      StepCase{"equal x values to the left", &kEqualX, 120, -1, 110},
                      StepCase{"a trace of breaks only: one unit", &kOnlyBreaks, 105, +1, 106},
                      StepCase{"an empty trace: one unit right", &kEmpty, 50, +1, 51},
                      StepCase{"an empty trace: one unit left", &kEmpty, 50, -1, 49}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return "case" + std::to_string(info.index); });

// With direction 0 SnapPointX returns the nearest point, taking the left one on a tie (105 between
// 100 and 110 gives 100). With ±1 it returns the nearest point at or beyond x on that side, or
// nullopt when there is none.
TEST(SnapPointX, NearestAndInEitherDirection) {
    ChartModel chart;
    ChartSeries& series = chart.Series(ChartRole::Set1);
    Fill(series, kSparse);
    struct Case {
        double x;
        int direction;
        std::optional<double> point;
    } cases[] = {
        {104, 0, 100},            // nearest: the left point
        {106, 0, 110},            // nearest: the right point
        {105, 0, 100},            // of two equally near, the left one
        {110, 0, 110},            // on a point
        {90, 0, 100},             // before the first point
        {130, 0, 120},            // after the last
        {110, +1, 110},           // a point at x is at or right of it
        {110, -1, 110},           // and at or left of it
        {111, +1, 120},           // right
        {109, -1, 100},           // left
        {121, +1, std::nullopt},  // nothing to the right
        {99, -1, std::nullopt},   // nothing to the left
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapPointX(series, c.x, c.direction), c.point) << c.x << " " << c.direction;
    // Breaks only: there is nothing to snap to, so the result is nullopt rather than a NaN point.
    Fill(series, kOnlyBreaks);
    EXPECT_EQ(SnapPointX(series, 105, 0), std::nullopt);
    Fill(series, kEmpty);
    EXPECT_EQ(SnapPointX(series, 105, 0), std::nullopt);
}

// The start is the middle of the axis as drawn: the plain midpoint on a linear axis, (100 + 200) /
// 2 = 150, and the geometric mean on a logarithmic one, sqrt(10 · 1000) = 100.
TEST(SnapCursorStart, TheMiddleOfTheAxisAsShown) {
    ChartModel chart;
    ChartAxis& bottom = chart.BottomAxis();
    bottom.SetLogarithmic(false);
    bottom.SetMinMax(100, 200);
    EXPECT_DOUBLE_EQ(SnapCursorStart(bottom), 150);
    bottom.SetLogarithmic(true);
    bottom.SetMinMax(10, 1000);
    EXPECT_DOUBLE_EQ(SnapCursorStart(bottom), 100);
    // A logarithmic axis from 0 is drawn from 0.001 kHz.
    bottom.SetMinMax(0, 1000);
    // The minimum 0 is taken as 0.001, so the start is sqrt(0.001 · 1000) = 1.
    EXPECT_DOUBLE_EQ(SnapCursorStart(bottom), 1);
}

// Records every x the cursor is shown at, in order, and counts removals, so the tests can check
// each repaint the cursor asked for.
class RecordedView : public SnapCursorView {
  public:
    void ShowSnapCursor(double x) override { shown.push_back(x); }
    void RemoveSnapCursor() override { ++removed; }
    std::vector<double> shown;
    int removed = 0;
};

// Axis 100..200 puts the start at 150. Set1 has points every 30 kHz from 100, and Set2 has points
// every 40 kHz from 105, so a set switch changes the nearest point.
class SnapCursorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        chart_.BottomAxis().SetLogarithmic(false);
        chart_.BottomAxis().SetMinMax(100, 200);
        Fill(chart_.Series(ChartRole::Set1), {{100, 1}, {130, 2}, {160, 3}, {190, 4}});
        Fill(chart_.Series(ChartRole::Set2), {{105, 1}, {145, 2}, {185, 3}});
        // The view is attached before any Create, so the very first show is recorded too.
        cursor_.SetView(&view_);
    }
    ChartModel chart_;
    // Built from chart_, which therefore has to be declared above it: members are constructed in
    // declaration order.
    SnapCursor cursor_{chart_};
    RecordedView view_;
};

TEST_F(SnapCursorTest, SnapMakesItAtThePointNearestTheMiddle) {
    EXPECT_FALSE(cursor_.Exists());
    cursor_.Create();
    ASSERT_TRUE(cursor_.Exists());
    // From the start 150, Set1's nearest point is 160 (10 away), not 130 (20 away).
    EXPECT_DOUBLE_EQ(cursor_.X(), 160);
    EXPECT_EQ(view_.shown, std::vector<double>{160});
}

TEST_F(SnapCursorTest, ArrowKeysWalkTheActiveSetsPointsAndStopAtTheEnd) {
    cursor_.Create();
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorRight);
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorRight);
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorLeft);
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorLeft);
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorLeft);
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorLeft);
    // Each key shows the cursor again even when it cannot move: 190 and 100 appear twice at the
    // ends.
    EXPECT_EQ(view_.shown, (std::vector<double>{160, 190, 190, 160, 130, 100, 100}));
}

TEST_F(SnapCursorTest, ASetSwitchTakesItToTheOtherSetsNearestPoint) {
    cursor_.Create();
    cursor_.SetActiveSet(2);
    // The switch snaps to Set2's point nearest the current x: from 160, 145 is 15 away and 185 is
    // 25 away.
    EXPECT_DOUBLE_EQ(cursor_.X(), 145);
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorRight);
    EXPECT_DOUBLE_EQ(cursor_.X(), 185);
    cursor_.SetActiveSet(1);
    // Back on Set1 from 185, the nearest point is 190 (5 away).
    EXPECT_DOUBLE_EQ(cursor_.X(), 190);
    EXPECT_EQ(view_.shown, (std::vector<double>{160, 145, 185, 190}));
}

TEST_F(SnapCursorTest, UntickRemovesItAndTheKeysThenMoveNothing) {
    // Before Create the keys and the set switch show nothing, but the chosen set is kept for the
    // later Create.
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorRight);
    cursor_.SetActiveSet(2);
    EXPECT_TRUE(view_.shown.empty());
    cursor_.Create();  // on Set2 now
    // On Set2 the point nearest the start 150 is 145.
    EXPECT_DOUBLE_EQ(cursor_.X(), 145);
    cursor_.Remove();
    EXPECT_FALSE(cursor_.Exists());
    EXPECT_EQ(view_.removed, 1);
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorLeft);
    cursor_.SetActiveSet(1);
    cursor_.Remove();
    EXPECT_EQ(view_.shown, std::vector<double>{145});
    // After Remove, keys and set switches show nothing, and a second Remove does not call the view
    // again.
    EXPECT_EQ(view_.removed, 1);
}

TEST_F(SnapCursorTest, WithoutPointsItStartsInTheMiddleAndMovesByOneUnit) {
    chart_.Series(ChartRole::Set1).Clear();
    cursor_.Create();
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorRight);
    // With Set1 empty it starts at 150 and a key moves it by one unit, to 151.
    EXPECT_EQ(view_.shown, (std::vector<double>{150, 151}));
    // Points arriving later are snapped to at the next key.
    Fill(chart_.Series(ChartRole::Set1), {{140, 1}, {170, 2}});
    cursor_.MoveSnapCursor(FrameKeyAction::SnapCursorRight);
    // From 151 the step reaches 152, and the first new point at or right of it is 170.
    EXPECT_DOUBLE_EQ(cursor_.X(), 170);
}

}  // namespace
