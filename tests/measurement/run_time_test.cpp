// The run-time estimate and its label.

#include <gtest/gtest.h>

#include "instruments/analyzer_profile.h"
#include "measurement/run_time.h"
#include "measurement/segment_tables.h"
#include "qstring_printer.h"
#include "run_fixture.h"

using namespace quorvel;

namespace {

// Builds a table with only the first row's detector set, so each case's detector is the one the
// estimate sees for the whole table.
SegTable Table(int count, const char* detector, qint64 totalSweepMs = 0) {
    SegTable t;
    t.Count = count;
    t.TotalSweepMs = totalSweepMs;
    t.At(1).Det = detector;
    return t;
}

// One estimate case: the mode string, the segment count and first-row detector, the family whose
// profile supplies the emi factor, the sweep points, the table's summed sweep time in ms (read by
// "sweep" mode) and the expected whole seconds.
struct EstimateCase {
    const char* mode;
    int count;
    const char* detector;
    int family;
    int points;
    qint64 totalMs;
    int seconds;
};

class EstimateTest : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(EstimateTest, Seconds) {
    const EstimateCase& c = GetParam();
    EXPECT_EQ(EstimateMeasureSeconds(Table(c.count, c.detector, c.totalMs), c.mode,
                                     ProfileFor(c.family).emiEstimateFactor, c.points),
              c.seconds);
}

// Rigol POS "emi" scales by segment: one segment gives 601 x 100 x 2.72 / 1000 = 163.47, so two
// give 326.944, rounded to 327. In "sweep" mode the seconds are the ms total over 1000, so 2500
// gives 3. A count of 0 or 1001, or a mode that differs only in case, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, EstimateTest,
    ::testing::Values(EstimateCase{"emi", 2, "QPEAK", kFamilyRigol, 601, 0, 6010},
                      EstimateCase{"emi", 2, "POS", kFamilySiglent, 601, 0, 132},   // 132.22
                      EstimateCase{"emi", 2, "POS", kFamilyRigol, 601, 0, 327},     // 326.944
                      EstimateCase{"emi", 2, "POS", kFamilyOwonXsa, 601, 0, 216},   // 216.36
                      EstimateCase{"sweep", 3, "POS", kFamilyRigol, 601, 2500, 3},  // 2.5 away from zero
                      EstimateCase{"sweep", 3, "POS", kFamilyRigol, 601, 90000000, 90000},
                      EstimateCase{"emi_fix", 2, "QPEAK", kFamilyRsFpc, 600, 0, 4320},
                      EstimateCase{"emi_fix", 2, "POS", kFamilyRsFpc, 600, 0, 3120},
                      EstimateCase{"emi_scan", 3, "QPEAK", kFamilyRsFpc, 600, 0, 3600},
                      EstimateCase{"emi_scan", 3, "POS", kFamilyRsFpc, 600, 0, 180},
                      EstimateCase{"Sweep", 3, "POS", kFamilyRigol, 601, 5000, 0},  // modes compared exactly
                      EstimateCase{"sweep", 0, "POS", kFamilyRigol, 601, 5000, 0},
                      EstimateCase{"sweep", 1001, "POS", kFamilyRigol, 601, 5000, 0}));

// The text is a time of day: 6010 s is 1 h 40 min 10 s, while 90000 s is 25 h and shows as
// 01:00:00.
TEST(EstimateTimeTextTest, TimeOfDayWraps) {
    EXPECT_EQ(EstimateTimeText(0), "00:00:00");
    EXPECT_EQ(EstimateTimeText(6010), "01:40:10");
    EXPECT_EQ(EstimateTimeText(90000), "01:00:00");
}

class EstimateLabel : public RunFixture {};

// An empty table or one past 1000 segments returns 0 and clears the label instead of showing
// 00:00:00.
TEST_F(EstimateLabel, EmptyForEmptyAndOverlongTables) {
    view.estimated = "x";
    EXPECT_EQ(m.run.EstimateMeasureTime(Table(0, "POS", 1000), "sweep"), 0);
    EXPECT_EQ(view.estimated, "");
    view.estimated = "x";
    EXPECT_EQ(m.run.EstimateMeasureTime(Table(1001, "POS", 1000), "sweep"), 0);
    EXPECT_EQ(view.estimated, "");
    EXPECT_EQ(m.run.EstimateMeasureTime(Table(1, "POS", 90000000), "sweep"), 90000);
    EXPECT_EQ(view.estimated, "01:00:00");
}

// Each call recomputes from the family, the zero-span box and the chosen set. Here a Rigol without
// zero span uses the 4000 ms sweep total (4 s), and zero span switches to the QPEAK emi estimate
// (6010 s).
TEST_F(EstimateLabel, UpdateFollowsFamilyZeroSpanAndChosenSet) {
    m.tables.Set1Segments = Table(2, "QPEAK", 4000);
    m.tables.Set2Segments = Table(1, "POS", 7000);
    in.state.InstrumentFamily = kFamilyRigol;
    m.run.UpdateEstimatedTime();
    EXPECT_EQ(view.estimated, "00:00:04");
    view.zeroSpan = true;
    m.run.UpdateEstimatedTime();
    EXPECT_EQ(view.estimated, "01:40:10");
    m.run.SetChosen(2);                     // the "Set2" radio button
    EXPECT_EQ(view.estimated, "00:02:43");  // 601 x 100 x 2.72 / 1000 = 163.5
    in.state.InstrumentFamily = kFamilyRsFpc;
    in.state.SweepPoints = 600;
    view.zeroSpan = false;
    m.run.UpdateEstimatedTime();
    EXPECT_EQ(view.estimated, "00:01:00");    // 600 x 0.1
    in.state.InstrumentFamily = kFamilyUniT;  // no rule: the label stays
    m.run.UpdateEstimatedTime();
    EXPECT_EQ(view.estimated, "00:01:00");
}

}  // namespace
