/*
 * Tests the numbered label table in ChartMarks. New labels take the lowest free slot, counted from
 * 1. Deleting the current label moves every higher label down one slot along with all its fields.
 * StampTime keeps at most one time-stamp label, and its slot is tracked as labels move. The clear
 * functions free slots and forget the stamp. Most tests build labels through SetLabel, so slot n
 * starts out holding "Label n".
 */
#include <gtest/gtest.h>

#include "results/label_slots.h"
#include "tests/common/qstring_printer.h"

namespace quorvel {
namespace {

// From the first test, a 40×12 text gives a 50×16 box, so 10 pixels are added to the width and 4
// to the height.
const QSize kText(40, 12);

// Names the label after the slot FreeLabelSlot reports and returns the slot that CreateChartLabel
// used.
int SetLabel(ChartMarks& marks) {
    const int s = FreeLabelSlot(marks);
    return CreateChartLabel(marks, QStringLiteral("Label ") + QString::number(s), 10, LabelLook{}, kText);
}

// Slot 1's box starts at (35, 35) and slot 2's at (50, 50), so each slot adds 15 pixels down and
// right. A new label's Float is -1.
TEST(ChartLabelSlotsTest, NewLabelsFloatAtFifteenPixelsPerSlot) {
    ChartMarks marks;
    EXPECT_EQ(SetLabel(marks), 1);
    EXPECT_EQ(SetLabel(marks), 2);
    const ChartLabelSlot& first = marks.ChartLabelSlots[1];
    EXPECT_EQ(first.text, "Label 1");
    EXPECT_EQ(first.box, QRect(35, 35, 50, 16));
    EXPECT_EQ(first.Float, -1);
    EXPECT_EQ(marks.ChartLabelSlots[2].text, "Label 2");
    EXPECT_EQ(marks.ChartLabelSlots[2].box.topLeft(), QPoint(50, 50));
}

// Label 3 is anchored at (1499.5, 60.4) and toggled, and its box is moved. After slot 2 is
// deleted, label 3 lands in slot 2 with its text, X, Y, Float and box unchanged, and label 4 lands
// in slot 3. Slot 4 becomes free, and a new label there is again named "Label 4".
TEST(ChartLabelSlotsTest, DeletingClosesTheGapAndKeepsEachLabelsFields) {
    ChartMarks marks;
    for (int i = 0; i < 4; ++i) SetLabel(marks);
    TakeLabelAnchor(marks, 3, 1499.5, 60.4);
    ASSERT_TRUE(ToggleCurrentLabelFloat(marks));  // label 3 held at (1500, 60)
    marks.ChartLabelSlots[3].box.moveTo(200, 120);
    TakeLabelAnchor(marks, 2, 10, 10);
    DeleteCurrentLabel(marks);
    EXPECT_EQ(marks.CurrentLabelSlot, 2);
    EXPECT_EQ(FreeLabelSlot(marks), 4);
    const ChartLabelSlot& moved = marks.ChartLabelSlots[2];
    EXPECT_EQ(moved.text, "Label 3");
    EXPECT_DOUBLE_EQ(moved.X, 1500);
    EXPECT_DOUBLE_EQ(moved.Y, 60);
    EXPECT_EQ(moved.Float, 0);
    EXPECT_EQ(moved.box.topLeft(), QPoint(200, 120));
    EXPECT_EQ(marks.ChartLabelSlots[3].text, "Label 4");
    EXPECT_FALSE(marks.ChartLabelSlots[4].inUse);
    EXPECT_EQ(SetLabel(marks), 4);
    EXPECT_EQ(marks.ChartLabelSlots[4].text, "Label 4");
}

// With all kChartLabelSlots slots used, both a new label and a stamp return 0. No stamp slot is
// recorded, and the existing labels stay as they were.
TEST(ChartLabelSlotsTest, FullTableRefusesAndNothingChanges) {
    ChartMarks marks;
    for (int i = 0; i < kChartLabelSlots; ++i) ASSERT_EQ(SetLabel(marks), i + 1);
    EXPECT_EQ(CreateChartLabel(marks, "x", 10, LabelLook{}, kText), 0);
    EXPECT_EQ(StampTime(marks, "now", 12, LabelLook{}, kText), 0);
    EXPECT_EQ(TimeStampSlot(marks), -1);
    EXPECT_EQ(marks.ChartLabelSlots[50].text, "Label 50");
}

// A second stamp rewrites the first stamp's text and font size instead of taking slot 2. Once the
// stamp is deleted, RefreshTimeStamp returns false and the next stamp takes the lowest free slot
// again.
TEST(ChartLabelSlotsTest, TimeStampTwiceMakesOneLabelAndClearForgetsIt) {
    ChartMarks marks;
    EXPECT_EQ(StampTime(marks, "14.12.2026 10:00:00", 12, LabelLook{}, kText), 1);
    EXPECT_EQ(StampTime(marks, "14.12.2026 10:05:00", 12, LabelLook{}, kText), 1);
    EXPECT_EQ(FreeLabelSlot(marks), 2);
    EXPECT_EQ(marks.ChartLabelSlots[1].text, "14.12.2026 10:05:00");
    EXPECT_EQ(marks.ChartLabelSlots[1].fontSize, 12);
    marks.CurrentLabelSlot = 1;
    DeleteCurrentLabel(marks);
    EXPECT_EQ(TimeStampSlot(marks), -1);
    EXPECT_FALSE(RefreshTimeStamp(marks, "later"));
    EXPECT_EQ(StampTime(marks, "again", 12, LabelLook{}, kText), 1);
}

// The stamp starts in slot 3. Deleting slot 1 moves it to slot 2, and both TimeStampSlot and the
// next StampTime follow it there, so slot 3 stays free.
TEST(ChartLabelSlotsTest, StampFollowsItsLabelWhenLowerSlotsCloseUp) {
    ChartMarks marks;
    SetLabel(marks);
    SetLabel(marks);
    ASSERT_EQ(StampTime(marks, "old", 12, LabelLook{}, kText), 3);
    marks.CurrentLabelSlot = 1;
    DeleteCurrentLabel(marks);
    EXPECT_EQ(TimeStampSlot(marks), 2);
    EXPECT_EQ(StampTime(marks, "new", 12, LabelLook{}, kText), 2);
    EXPECT_EQ(marks.ChartLabelSlots[1].text, "Label 2");
    EXPECT_EQ(marks.ChartLabelSlots[2].text, "new");
    EXPECT_FALSE(marks.ChartLabelSlots[3].inUse);
    EXPECT_TRUE(RefreshTimeStamp(marks, "copied"));
    EXPECT_EQ(marks.ChartLabelSlots[2].text, "copied");
}

// After ClearAllMarks, slot 1 is free and the stamp is forgotten. A new label therefore takes slot
// 1, and the next stamp makes its own label in slot 2. ClearAllLabels frees every slot and forgets
// the stamp too.
TEST(ChartLabelSlotsTest, ResetsForgetTheStampSoALaterStampMakesItsOwnLabel) {
    ChartMarks marks;
    StampTime(marks, "stamp", 12, LabelLook{}, kText);
    ClearAllMarks(marks);  // the chart's "Clr All"
    SetLabel(marks);
    EXPECT_EQ(StampTime(marks, "stamp 2", 12, LabelLook{}, kText), 2);
    EXPECT_EQ(marks.ChartLabelSlots[1].text, "Label 1");
    ClearAllLabels(marks);
    EXPECT_EQ(FreeLabelSlot(marks), 1);
    EXPECT_EQ(TimeStampSlot(marks), -1);
}

// Creating a label does not make it current, so with no current label the toggle returns false,
// CurrentLabel is null and a delete removes nothing. A current slot that holds no label counts as
// no current label.
TEST(ChartLabelSlotsTest, MenuCommandsWithoutACurrentLabelChangeNothing) {
    ChartMarks marks;
    SetLabel(marks);
    EXPECT_FALSE(ToggleCurrentLabelFloat(marks));
    EXPECT_EQ(CurrentLabel(marks), nullptr);
    DeleteCurrentLabel(marks);
    EXPECT_TRUE(marks.ChartLabelSlots[1].inUse);
    marks.CurrentLabelSlot = 7;  // a slot that holds no label
    EXPECT_FALSE(ToggleCurrentLabelFloat(marks));
}

// The look's text colour, background and transparency reach both labels in use, while the unused
// slot 3 keeps transparent false.
TEST(ChartLabelSlotsTest, RestyleReachesEveryLabel) {
    ChartMarks marks;
    SetLabel(marks);
    SetLabel(marks);
    RestyleLabels(marks, LabelLook{Qt::blue, Qt::green, true});
    for (int s : {1, 2}) {
        EXPECT_EQ(marks.ChartLabelSlots[size_t(s)].textColour, QColor(Qt::blue));
        EXPECT_EQ(marks.ChartLabelSlots[size_t(s)].background, QColor(Qt::green));
        EXPECT_TRUE(marks.ChartLabelSlots[size_t(s)].transparent);
    }
    EXPECT_FALSE(marks.ChartLabelSlots[3].transparent);
}

}  // namespace
}  // namespace quorvel
