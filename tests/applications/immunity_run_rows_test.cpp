#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "applications/immunity_rules.h"
#include "applications/immunity_run_rows.h"

namespace quorvel {
namespace {

namespace r = immunity_row;

// Two grids with the rows a run reads among others; list 2's "Level [mA]" row is missing.
class ImmunityRunRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        list1.AppendRow("Freq Start[Hz]", "1000000");
        level = list1.AppendRow("Calibration Level [dBm]", "-10");
        list1.SetStyle(level, EditStyle::PickList);
        calibration = list2.AppendRow("Calibration", "a.icl");
        list2.SetStyle(calibration, EditStyle::Ellipsis);
        dwell = list2.AppendRow("Dwell Time Sweep[s]", "1");
    }
    int Find(int list, int row) const {
        if (list == 1 && row == r::kCalibrationLevel) return level;
        if (list == 2 && row == r::kCalibration) return calibration;
        if (list == 2 && row == r::kDwell) return dwell;
        return -1;
    }

    ValueListModel list1;
    ValueListModel list2;
    int level = 0;
    int calibration = 0;
    int dwell = 0;
    ImmunityRunRows rows{list1, list2, [this](int list, int row) { return Find(list, row); }};
};

TEST_F(ImmunityRunRowsTest, LockedRowsArePlainReadOnlyAndKeepTheirValue) {
    rows.SetLocked(true);
    EXPECT_EQ(list1.Style(level), EditStyle::Simple);
    EXPECT_TRUE(list1.ReadOnly(level));
    EXPECT_EQ(list2.Style(calibration), EditStyle::Simple);
    EXPECT_TRUE(list2.ReadOnly(calibration));
    // A sweep reads the dwell at every step: it stays open.
    EXPECT_FALSE(list2.ReadOnly(dwell));

    // An editor opened before the run commits: the row's value at the start comes back.
    list2.SetValue(calibration, "b.icl");
    EXPECT_TRUE(rows.Refuse(2, r::kCalibration));
    EXPECT_EQ(list2.Value(calibration), "a.icl");
    list2.SetValue(dwell, "2");
    EXPECT_FALSE(rows.Refuse(2, r::kDwell));
    EXPECT_EQ(list2.Value(dwell), "2");

    rows.SetLocked(false);
    EXPECT_EQ(list1.Style(level), EditStyle::PickList);
    EXPECT_FALSE(list1.ReadOnly(level));
    EXPECT_EQ(list2.Style(calibration), EditStyle::Ellipsis);
    EXPECT_FALSE(rows.Refuse(2, r::kCalibration));
}

}  // namespace
}  // namespace quorvel
