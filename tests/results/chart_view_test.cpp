/*
 * Checks the chart view's rules that need no widget: axis label texts and steps, decade labels on
 * a logarithmic frequency axis and the fall back to linear, the log box, undo-zoom rows, scrolling
 * near 1 kHz, the Ctrl+J draw order and what each clear command empties. Routines that report to
 * the user post numbered messages. The fixture builds the message catalogue and installs a main
 * message panel for each test, and the tests compare that panel's texts with MessageText(n). The
 * one test declared with TEST gets neither.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "panel_texts.h"
#include "results/chart_overlay.h"
#include "results/chart_view.h"
#include "tests/common/qstring_printer.h"

namespace quorvel {
namespace {

class ChartViewTest : public ::testing::Test {
  protected:
    void SetUp() override { BuildMessageCatalogue(); }
    // The scoped panel's texts.
    static QStringList Texts() { return MainPanelTexts(); }
    MessagePanel panel_;
    // Declared after panel_, so it is built after the panel it refers to and destroyed before it.
    ScopedMainMessagePanel scope_{panel_};
};

TEST_F(ChartViewTest, AxisLabelTextsFollowUnitAndFrequencyStyle) {
    struct Case {
        double offset;
        const char* label;
        const char* text;
    } left[] = {{-106.9897, "100", "-7"}, {-17, "100", "83"}, {0, "100", "100"}, {-17, "abc", "abc"}};
    // A numeric label has the offset added and is rounded: 100 − 106.9897 = −6.9897 gives "-7". A
    // label that is not a number comes back unchanged.
    for (const Case& c : left) EXPECT_EQ(LeftAxisLabelText(c.label, c.offset), c.text) << c.label;

    struct Bottom {
        double khz;
        bool khzMhz;
        const char* text;
    } bottom[] = {{1000, true, "1.000 MHz"},
                  {1000, false, "1000 kHz"},
                  {150, true, "150 kHz"},
                  {150, false, "150 kHz"},
                  {2.5e6, true, "2.500 GHz"},
                  // The value is written with 3 decimals at most before the unit is chosen.
                  {999.9996, true, "1.000 MHz"},
                  {999999.9996, true, "1.000 GHz"},
                  {0.0004, false, ""},
                  {0.0005, false, "0 kHz"}};
    // With khzMhz set, the unit climbs to MHz from 1000 kHz and on to GHz, each with three
    // decimals; without it the value stays in whole kHz. 0.0004 gives no text, while 0.0005 gives
    // "0 kHz".
    for (const Bottom& c : bottom) EXPECT_EQ(BottomAxisLabelText(c.khz, c.khzMhz), c.text) << c.khz;
}

// The axis writes its values in the program's separator; the unit routines read a "," as well.
TEST_F(ChartViewTest, BottomAxisLabelsUnderACommaSeparator) {
    for (bool khzMhz : {true, false}) {
        SetDecimalSeparator(QLatin1Char(','));
        EXPECT_EQ(BottomAxisLabelText(1234.5678, khzMhz), khzMhz ? "1.235 MHz" : "1235 kHz");
    }
    // Puts the separator back to '.', so the tests after this one do not run under the comma.
    SetDecimalSeparator(QLatin1Char('.'));
}

// The level axis steps by 10 dB; only labels that would not fit (a label's height and a tenth of
// it each) make it step by 20, 50, 100, ...
TEST(LevelLabelStep, TenUnlessTheLabelsWouldCrowd) {
    // Each label takes 1.1 × labelPixels of room. 201 / 15.4 = 13.05 holds the 130 / 10 = 13
    // labels, so the step stays 10. 200 / 15.4 = 12.99 does not, so the step becomes 20, giving
    // 6.5 labels.
    const struct {
        double span, axisPixels, labelPixels, step;
    } cases[] = {
        {100, 400, 14, 10},                      // 10 labels in room for 25
        {130, 201, 14, 10},                      // 13 labels in room for 13.05: just fits
        {130, 200, 14, 20},                      // room for 12.99: they do not
        {100, 100, 14, 20},                      // room for 6
        {200, 100, 14, 50},                      // 20 gives 10 labels: still too many
        {1000, 50, 14, 500},                     // room for 3: 500 gives 2
        {5, 400, 14, 10},                        // a narrow span keeps the step
        {100, 0, 14, 10},                        // no length yet
        {0, 400, 14, 10},    {100, 5, 14, 100},  // not even room for one label: one step over the span
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LevelLabelStep(c.span, c.axisPixels, c.labelPixels), c.step)
            << c.span << " dB over " << c.axisPixels << " px";
}

// fallBack is set exactly when no label comes back, as for 200..900, which holds no power of ten.
TEST_F(ChartViewTest, DecadeLabellerGivesThePowersOfTenAboveTheBase) {
    struct Case {
        double min, max;
        std::vector<double> labels;
    } cases[] = {{150, 30000, {1000, 10000}},
                 {9, 30000, {10, 100, 1000, 10000}},
                 {200, 900, {}},
                 {100, 1000, {}},  // max must lie above ten times the base
                 {0.5, 50, {10}}};
    for (const Case& c : cases) {
        const DecadeLabels d = DecadeLabelsFor(c.min, c.max);
        EXPECT_EQ(d.values, c.labels) << c.min << ".." << c.max;
        EXPECT_EQ(d.fallBack, c.labels.empty());
    }
}

// On a log axis over 200..900, the check finds no decade. It turns the axis linear, clears the log
// tick, marks log mode as suspended and posts messages 144, 145 and 116.
TEST_F(ChartViewTest, AZoomWithoutADecadeFallsBackToLinearAndUndoZoomTicksLogAgain) {
    ChartModel chart;
    ChartViewState view;
    chart.BottomAxis().SetLogarithmic(true);
    chart.BottomAxis().SetMinMax(200, 900);
    EXPECT_TRUE(CheckDecadeFallBack(view, chart.BottomAxis()));
    EXPECT_FALSE(chart.BottomAxis().Logarithmic());
    EXPECT_FALSE(view.LogTicked);
    EXPECT_TRUE(view.LogModeSuspended);
    EXPECT_EQ(Texts(), QStringList({MessageText(144), MessageText(145), MessageText(116)}));

    // The next undo zoom: the project range, then "log" ticked again.
    ApplyUndoZoomRows(chart.LeftAxis(), chart.BottomAxis(), {"100", "0", "150000", "30000000"});
    // Undo zoom restores 150..30000, which holds decades. While log mode is suspended, the log box
    // ticks again and the axis turns logarithmic, so the check no longer falls back.
    ASSERT_TRUE(view.LogModeSuspended);
    EXPECT_TRUE(TickLogBox(view, chart.BottomAxis()));
    EXPECT_TRUE(chart.BottomAxis().Logarithmic());
    EXPECT_FALSE(CheckDecadeFallBack(view, chart.BottomAxis()));
}

// A minimum of −5 is refused with messages 115 and 116 and leaves the axis linear. A minimum of 0
// is accepted and posts 114 last.
TEST_F(ChartViewTest, LogIsRefusedBelowZeroAndAcceptedFromZero) {
    ChartModel chart;
    ChartViewState view;
    chart.BottomAxis().SetMinMax(-5, 100);
    EXPECT_FALSE(TickLogBox(view, chart.BottomAxis()));
    EXPECT_FALSE(view.LogTicked);
    EXPECT_FALSE(chart.BottomAxis().Logarithmic());
    EXPECT_EQ(Texts(), QStringList({MessageText(115), MessageText(116)}));
    chart.BottomAxis().SetMinMax(0, 100);
    EXPECT_TRUE(TickLogBox(view, chart.BottomAxis()));
    EXPECT_EQ(Texts().last(), MessageText(114));
}

// The rows give, in order, the left maximum, the left minimum, the bottom start and the bottom
// stop, with the frequency rows divided by 1000, so "150000" becomes 150. A bad or empty row keeps
// its limit, and the bottom moves only when both of its rows are valid. "1.5" is not taken as the
// left maximum.
TEST_F(ChartViewTest, UndoZoomRowsSetOnlyValidLimitsAndKeepTheTitle) {
    struct Case {
        UndoZoomRows rows;
        double bottomMin, bottomMax, leftMin, leftMax;
    } cases[] = {
        {{"100", "0", "150000", "30000000"}, 150, 30000, 0, 100},
        {{"x", "10", "150000", "abc"}, 9, 30000, 10, 120},  // start alone moves nothing
        {{"90", "", "", "30000000"}, 9, 30000, -20, 90},
        {{"1.5", "-20", "1000", "2000"}, 1, 2, -20, 120},
    };
    for (const Case& c : cases) {
        ChartModel chart;
        chart.BottomAxis().SetMinMax(9, 30000);
        chart.LeftAxis().SetMinMax(-20, 120);
        chart.LeftAxis().SetTitle("dBµV/m");
        ApplyUndoZoomRows(chart.LeftAxis(), chart.BottomAxis(), c.rows);
        EXPECT_EQ(chart.BottomAxis().Minimum(), c.bottomMin) << c.rows.start.toStdString();
        EXPECT_EQ(chart.BottomAxis().Maximum(), c.bottomMax);
        EXPECT_EQ(chart.LeftAxis().Minimum(), c.leftMin);
        EXPECT_EQ(chart.LeftAxis().Maximum(), c.leftMax);
        EXPECT_EQ(chart.LeftAxis().Title(), "dBµV/m");
    }
}

// On the 5..100 axis, a value of 2 scrolls with no message. 0.5 is refused, the minimum is held at
// 1 and message 128 is posted.
TEST_F(ChartViewTest, ScrollingBelowOneKilohertzIsHeldAtOne) {
    ChartModel chart;
    chart.BottomAxis().SetMinMax(5, 100);
    EXPECT_TRUE(AllowBottomScroll(chart.BottomAxis(), 2));
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_FALSE(AllowBottomScroll(chart.BottomAxis(), 0.5));
    EXPECT_EQ(chart.BottomAxis().Minimum(), 1);
    EXPECT_EQ(Texts(), QStringList({MessageText(128)}));
}

// The draw order starts reversed, so the test can see which entries the toggle moves and which
// keep their places.
TEST_F(ChartViewTest, CtrlJDrawsTheExtraLinesAndMathOnTopAndTogglesThem) {
    ChartModel chart;
    std::vector<int> start = chart.DrawOrder();
    std::reverse(start.begin(), start.end());
    chart.SetDrawOrder(start);
    ChartViewState view;
    ToggleExtraLimits(chart, view);
    const std::vector<int>& order = chart.DrawOrder();
    ASSERT_EQ(order.size(), 70u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 70u);
    EXPECT_EQ(order.back(), ChartRole::Math);
    // With 70 entries, positions 29 to 68 hold series 30 to 69 in order, and position 69 holds
    // Math.
    for (int k = 0; k < 40; ++k) EXPECT_EQ(order[order.size() - 41 + size_t(k)], 30 + k);
    // The front traces just beneath them, in their order.
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(order[order.size() - 49 + k], view.FrontTraceOrder[k]);
    // Series not named keep their relative order at the bottom (start was reversed: 70, 29, 28, ...).
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), std::vector<int>({70, 29, 28, 26, 25}));
    EXPECT_EQ(order[5], ChartRole::Spare24);
    // The first toggle hides series 30 to 69 and clears ExtraLimitsShown; the second makes them
    // active again.
    EXPECT_FALSE(view.ExtraLimitsShown);
    for (int n = 30; n <= 69; ++n) EXPECT_FALSE(chart.Series(n).Active());
    ToggleExtraLimits(chart, view);
    for (int n = 30; n <= 69; ++n) EXPECT_TRUE(chart.Series(n).Active());
    EXPECT_EQ(ExtraLimitsDrawOrder({1, 2, 3}, view.FrontTraceOrder), std::vector<int>({1, 2, 3}));
}

// Every series gets a point first, so an empty series after the clears shows what the clears
// reached, and the six kept roles must still hold their points.
TEST_F(ChartViewTest, ClearAllEmptiesTheStoreButKeepsCaptionsAndFadeRecords) {
    ChartModel chart;
    ChartDisplayState display;
    ChartMarks marks;
    for (int n = 1; n <= 70; ++n) chart.Series(n).AddXY(100, n);
    display.SetExtraLimitCaption(30, "Class B");
    marks.Set1Markers.SetCount(3);
    marks.Set2Markers.SetCount(2);
    marks.HarmonicMarks << "2=200";
    marks.ChartLabelSlots[1] = {true, "label", 100, 50, 0, QRect(1, 2, 3, 4)};

    // Clearing everything takes these four calls: the series ClearAllSeries names, both
    // extra-limit groups, and the marks. The display state holding the caption is not passed to
    // any of them.
    ClearSeries(chart, ClearAllSeries());
    ClearExtraLimitSeries(chart, 1);
    ClearExtraLimitSeries(chart, 2);
    ClearAllMarks(marks);

    const std::set<int> kept = {ChartRole::SegSet1, ChartRole::SegSet2, ChartRole::Master,
                                ChartRole::Spare23, ChartRole::Spare24, ChartRole::CurrentProbe};
    for (int n = 1; n <= 70; ++n) EXPECT_EQ(chart.Series(n).IsEmpty(), !kept.count(n)) << "Series" << n;
    EXPECT_EQ(display.ExtraLimitCaption(30), "Class B");
    EXPECT_EQ(marks.Set1Markers.Count(), 0);
    EXPECT_EQ(marks.Set2Markers.Count(), 0);
    EXPECT_TRUE(marks.HarmonicMarks.isEmpty());
    EXPECT_FALSE(marks.ChartLabelSlots[1].inUse);
    // A reset label slot also has Float −1 and X 0, not just inUse cleared.
    EXPECT_EQ(marks.ChartLabelSlots[1].Float, -1);
    EXPECT_EQ(marks.ChartLabelSlots[1].X, 0);

    // "Clr Chart" and "Clr Traces" reach only their own series.
    ChartModel other;
    // A second, fully filled chart checks each clear list on its own. The chart list empties
    // Compensation2 but not Lim1 or Trace1Set1, and the traces list empties Trace3Set2 but not
    // Math.
    for (int n = 1; n <= 70; ++n) other.Series(n).AddXY(100, n);
    ClearSeries(other, ClearChartSeries());
    EXPECT_TRUE(other.Series(ChartRole::Compensation2).IsEmpty());
    EXPECT_FALSE(other.Series(ChartRole::Lim1).IsEmpty());
    EXPECT_FALSE(other.Series(ChartRole::Trace1Set1).IsEmpty());
    ClearSeries(other, ClearTracesSeries());
    EXPECT_TRUE(other.Series(ChartRole::Trace3Set2).IsEmpty());
    EXPECT_FALSE(other.Series(ChartRole::Math).IsEmpty());
}

}  // namespace
}  // namespace quorvel
