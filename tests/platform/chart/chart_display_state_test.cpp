/*
 * Checks ChartDisplayState, the display-side state kept apart from ChartModel. It holds the level
 * unit chosen by one of three unit boxes, with its offset and the left axis title, and captions
 * for extra limit series 30 to 69 that show as a mark at each series' first point.
 * TickLevelUnitBox writes both the display state and a model's left axis. ClearExtraLimitSeries
 * empties model series while the captions stay in the display state. The last test checks that
 * series mark settings survive a Clear and signal a change only when they differ.
 */
#include <gtest/gtest.h>

#include "platform/chart/chart_display_state.h"

namespace quorvel {
namespace {

TEST(ChartDisplayStateTest, StartsAtDbuvWithVisibleBoxesAndNoCaptions) {
    const ChartDisplayState display;
    EXPECT_EQ(display.ChartUnitText, QString::fromUtf8("dB\u00B5V"));
    EXPECT_EQ(display.ChartUnitOffset, 0.0);
    EXPECT_TRUE(display.Ticked(LevelUnitBox::Dbuv));
    EXPECT_FALSE(display.Ticked(LevelUnitBox::Dbpw));
    EXPECT_FALSE(display.Ticked(LevelUnitBox::Dbm));
    EXPECT_TRUE(display.UnitBoxesVisible);
    // Walks every caption slot from 30 through 69, the forty numbers the caption store accepts.
    for (int n = 30; n <= 69; ++n) EXPECT_TRUE(display.ExtraLimitCaption(n).isEmpty());
}

// Numbers outside 30..69 are dropped without effect, so 29 and 70 leave the front and back slots
// as "first" and "last". MarkText gives the caption only at point index 0 and an empty string at
// any other index or series.
TEST(ChartDisplayStateTest, CaptionsBelongToSeriesThirtyToSixtyNineAndShowAtTheFirstPointOnly) {
    ChartDisplayState display;
    display.SetExtraLimitCaption(30, "first");
    display.SetExtraLimitCaption(69, "last");
    display.SetExtraLimitCaption(29, "ignored");
    display.SetExtraLimitCaption(70, "ignored");
    // The front and back of ExtraLimitCaptions hold series 30 and 69, so the store is indexed from
    // 30.
    EXPECT_EQ(display.ExtraLimitCaptions.front(), "first");
    EXPECT_EQ(display.ExtraLimitCaptions.back(), "last");
    EXPECT_EQ(display.MarkText(30, 0), "first");
    EXPECT_EQ(display.MarkText(30, 1), "");
    EXPECT_EQ(display.MarkText(69, 0), "last");
    EXPECT_EQ(display.MarkText(29, 0), "");
    EXPECT_EQ(display.MarkText(70, 0), "");
}

TEST(ChartDisplayStateTest, TickingAUnitBoxSetsOffsetTitleAndUnitWord) {
    struct Case {
        LevelUnitBox box;
        double offset;
        QString title;
        QString unit;
    };
    // The cases run in order dBm, dBpW, dBµV on one display, so each tick must also untick the box
    // ticked by the case before. The dBµV axis title lists the related units while the unit word
    // stays bare.
    const Case cases[] = {
        {LevelUnitBox::Dbm, -106.9897, "dBm", "dBm"},
        {LevelUnitBox::Dbpw, -17.0, "dBpW", "dBpW"},
        {LevelUnitBox::Dbuv, 0.0, QString::fromUtf8("dB\u00B5V  (dB\u00B5V/m, dB\u00B5A, dB\u00B5A/m)"),
         QString::fromUtf8("dB\u00B5V")},
    };
    ChartModel chart;
    ChartDisplayState display;
    for (const Case& c : cases) {
        TickLevelUnitBox(display, chart.LeftAxis(), c.box);
        EXPECT_EQ(display.ChartUnitOffset, c.offset);
        EXPECT_EQ(chart.LeftAxis().Title(), c.title);
        EXPECT_EQ(display.ChartUnitText, c.unit);
        // After each call exactly one of the three boxes is ticked.
        for (LevelUnitBox b : {LevelUnitBox::Dbuv, LevelUnitBox::Dbpw, LevelUnitBox::Dbm})
            EXPECT_EQ(display.Ticked(b), b == c.box);
    }
}

// ClearExtraLimitSeries takes a limit number: 1 empties series 30..49 and 2 empties 50..69, while
// 0 and 3 clear nothing. Points go but pen style stays, and captions in the display state are
// untouched.
TEST(ChartDisplayStateTest, ClearExtraLimitSeriesEmptiesOneLimitsLinesAndKeepsTheirLook) {
    ChartModel chart;
    ChartDisplayState display;
    for (int n = 30; n <= 69; ++n) {
        chart.Series(n).AddXY(150, n);
        chart.Series(n).SetPenStyle(Qt::DashLine);
    }
    display.SetExtraLimitCaption(31, "kept");
    // The out-of-range limit numbers 3 and 0 must clear nothing, shown by every series still
    // holding its one point.
    ClearExtraLimitSeries(chart, 3);
    ClearExtraLimitSeries(chart, 0);
    for (int n = 30; n <= 69; ++n) EXPECT_EQ(chart.Series(n).Count(), 1);
    ClearExtraLimitSeries(chart, 1);
    for (int n = 30; n <= 69; ++n) EXPECT_EQ(chart.Series(n).Count(), n <= 49 ? 0 : 1) << n;
    ClearExtraLimitSeries(chart, 2);
    for (int n = 30; n <= 69; ++n) {
        EXPECT_TRUE(chart.Series(n).IsEmpty());
        EXPECT_EQ(chart.Series(n).PenStyle(), Qt::DashLine);
    }
    EXPECT_EQ(display.ExtraLimitCaption(31), "kept");
}

TEST(ChartSeriesMarksTest, MarksAreALookSettingThatSurvivesClear) {
    ChartModel chart;
    ChartSeries& s = chart.Series(40);
    EXPECT_FALSE(s.Marks().Visible);
    // Drains the changes left from building the model, so the next check sees SetMarks alone.
    chart.TakeChanges();
    SeriesMarks marks;
    marks.Visible = true;
    marks.ArrowLength = -25;
    s.SetMarks(marks);
    EXPECT_TRUE(chart.TakeChanges());
    // Setting marks equal to the current ones is not a change and raises nothing.
    s.SetMarks(marks);
    EXPECT_FALSE(chart.TakeChanges());
    s.AddXY(1, 2);
    s.Clear();
    EXPECT_EQ(s.Marks(), marks);
}

}  // namespace
}  // namespace quorvel
