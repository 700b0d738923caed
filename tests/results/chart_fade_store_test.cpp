/*
 * Tests the chart readout helpers and fading through ChartFadeStore. The readout helpers are
 * interpolation, the level and frequency texts, the update range and the segment info. For fading,
 * the fixture builds a trace from 100 to 120 kHz that sits at 40 with a peak of 60 at 110. Drag
 * imitates a mouse drag by taking the axis limits at mouse-down, zooming the bottom axis and then
 * calling OnChartZoom, which decides whether to fade, clear or zoom. Messages go to a scoped panel
 * that Texts reads, and the tests compare them with MessageText numbers.
 */
#include <gtest/gtest.h>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "measurement/segment_tables.h"
#include "results/chart_fade_store.h"
#include "results/chart_readout.h"
#include "tests/common/qstring_printer.h"
#include "tests/results/panel_texts.h"

namespace quorvel {
namespace {

class ChartFadesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The catalogue is rebuilt before each test so that MessageText numbers resolve when the
        // tests compare panel texts.
        BuildMessageCatalogue();
        // 1 kHz grid from 100 to 120 kHz at 40 dBuV, 60 at 110.
        for (int x = 100; x <= 120; ++x) trace().AddXY(x, x == 110 ? 60 : 40);
        // The wide linear view from 9 to 30000 is the one a fade drag must hand back afterwards.
        chart_.BottomAxis().SetMinMax(9, 30000);
        chart_.BottomAxis().SetLogarithmic(false);
        chart_.LeftAxis().SetMinMax(0, 100);
    }
    ChartSeries& trace() { return chart_.Series(ChartRole::Set1); }
    // Holds the original points covered by a fade. These are what an unfade restores.
    ChartSeries& kept() { return chart_.Series(ChartRole::FadeKept1); }
    // Holds, for each kept point, the faded level minus the kept level. For example, 40 - 60 = -20
    // at the peak.
    ChartSeries& comp() { return chart_.Series(ChartRole::Compensation1); }
    // A drag the chart applied as a zoom from x1 to x2, then the zoom event.
    void Drag(double x1, double x2, FaderMode mode, int set = 1) {
        ZoomInput input;
        input.set = set;
        input.fader = mode;
        // The limits must be taken before SetMinMax, because OnChartZoom compares the zoomed axis
        // with the mouse-down limits.
        input.atMouseDown = TakeAxisLimits(chart_);
        chart_.BottomAxis().SetMinMax(x1, x2);
        OnChartZoom(chart_, view_, fades_, input);
    }
    // The scoped panel's texts.
    static QStringList Texts() { return MainPanelTexts(); }
    MessagePanel panel_;
    // Declared after panel_, so it is built after the panel it refers to and destroyed before it.
    ScopedMainMessagePanel scope_{panel_};
    ChartModel chart_;
    ChartViewState view_;
    ChartFadeStore fades_;
};

TEST(ChartReadOutTest, InterpolateSeriesYFollowsTheTwoPointTable) {
    ChartModel chart;
    ChartSeries& s = chart.Series(ChartRole::Set1);
    s.AddXY(100, 40);
    s.AddXY(200, 60);
    struct Case {
        double x, y;
        char status;
    } cases[] = {{150, 50, '^'}, {200, 60, '^'}, {100, 40, '^'}, {250, 0, '!'}, {99.9, 0, '!'}};
    for (const Case& c : cases) {
        QChar status;
        EXPECT_DOUBLE_EQ(InterpolateSeriesY(s, status, c.x), c.y) << c.x;
        EXPECT_EQ(status, QChar(c.status));
    }
    ChartSeries& one = chart.Series(ChartRole::Set2);
    one.AddXY(100, 40);
    QChar status;
    // A single point gives 0 even at its own x with status '^'. An empty series gives 0 with '!'.
    EXPECT_EQ(InterpolateSeriesY(one, status, 100), 0);
    EXPECT_EQ(status, QChar('^'));
    EXPECT_EQ(InterpolateSeriesY(chart.Series(ChartRole::Raw1), status, 100), 0);
    EXPECT_EQ(status, QChar('!'));
}

TEST(ChartReadOutTest, ReadOutTextsCarryStatusValueAndUnit) {
    ChartModel chart;
    ChartDisplayState display;
    TickLevelUnitBox(display, chart.LeftAxis(), LevelUnitBox::Dbm);
    chart.Series(ChartRole::Set1).AddXY(100, 46.99);
    chart.Series(ChartRole::Set1).AddXY(200, 46.99);
    for (int n : {ChartRole::Cable, ChartRole::Ant}) {
        chart.Series(n).AddXY(100, 1.5);
        chart.Series(n).AddXY(200, 2.5);
    }
    struct Case {
        int item;
        double x;
        const char* text;
    } cases[] = {{0, 150, "^ -60.00 dBm"},
                 {0, 50, "! -106.99 dBm"},
                 {4, 150, "^ 2.00 dB "},
                 {7, 150, "^ 2.00 dB"},
                 {10, 150, ""}};
    for (const Case& c : cases) EXPECT_EQ(ReadOutText(chart, display, c.item, c.x), c.text) << c.item;

    chart.Series(ChartRole::Edit).AddXY(100, 10);
    chart.Series(ChartRole::Edit).AddXY(200, 20);
    // The editor readout uses the same offset, 15 - 106.99 = -91.99, with the unit text passed in.
    EXPECT_EQ(EditorReadOutText(chart, display, "dB", 150), "^ -91.99 dB");
    EXPECT_EQ(kEditorOtherReadOut, "--");
}

TEST(ChartReadOutTest, FrequencyTextsAndTheUpdateRange) {
    struct Case {
        double khz;
        bool highRes;
        const char* text;
    } cases[] = {{50.1234, true, "50.123 kHz"},
                 {150.6, true, "151.000 kHz"},
                 {150.6, false, "151 kHz"},
                 {1500, false, "1.500 MHz"}};
    for (const Case& c : cases) EXPECT_EQ(FreqReadOutText(c.khz, c.highRes), c.text) << c.khz;
    ChartModel chart;
    chart.BottomAxis().SetMinMax(100, 200);
    // The expected values pin 100 as out of range, 201 as in range and 201.5 as out of range for
    // an axis set to 100..200.
    EXPECT_FALSE(ReadOutInRange(chart.BottomAxis(), 100));
    EXPECT_TRUE(ReadOutInRange(chart.BottomAxis(), 201));
    EXPECT_FALSE(ReadOutInRange(chart.BottomAxis(), 201.5));
}

TEST(ChartReadOutTest, SegmentInfoShowsEachSetsSegmentOrEmptyFields) {
    SegTable set1, set2;
    set1.Count = 1;
    Seg& s = set1.At(1);
    s.Start = 150000;
    s.Stop = 30000000;
    s.bw = "9000";
    s.Det = "POS";
    s.Sweep = 100;
    s.PreAmp = "off";
    s.Att = 10;
    const QString text = SegmentInfoText(set1, set2, 1000.2);
    // Lines are split at '\r'. Set 2 has no segment and yields "SET2-" padded with spaces, and a
    // trailing '\r' leaves the third line empty.
    const QStringList lines = text.split('\r');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("SET1-1 POS 9000 100 off 10")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "SET2-        ");
    EXPECT_EQ(lines[2], "");
}

TEST_F(ChartFadesTest, FindIndexAtXKeepsItsOneEarlyResult) {
    ChartModel chart;
    ChartSeries& s = chart.Series(ChartRole::Raw1);
    for (int x : {10, 20, 30, 40, 50, 60, 70, 80}) s.AddXY(x, 0);
    struct Case {
        double x;
        int index;
    } cases[] = {{5, -1}, {85, -1}, {10, 0}, {80, 7}, {40, 3}, {45, 3}, {75, 5}, {15, 0}, {25, 1}};
    for (const Case& c : cases) EXPECT_EQ(FindIndexAtX(s, c.x), c.index) << c.x;
}

TEST_F(ChartFadesTest, FadeMakesAStraightLineAndAClearDragRestoresEveryLevel) {
    Drag(105.4, 114.6, FaderMode::Fade);
    ASSERT_EQ(fades_.Set1FadeList().size(), 1u);
    // The record gets tag 1 and keeps the drag's unrounded start of 105.4 kHz.
    EXPECT_EQ(fades_.Set1FadeList()[0].tag, 1);
    EXPECT_EQ(fades_.Set1FadeList()[0].fromKhz, 105.4);
    for (int x = 100; x <= 120; ++x) EXPECT_EQ(trace().YValue(x - 100), 40) << x;
    // Twelve points from 105 to 116 are kept. Index 5 is the 60 peak at 110, and the trace between
    // them becomes a flat 40.
    ASSERT_EQ(kept().Count(), 12);
    EXPECT_EQ(kept().XValue(0), 105);
    EXPECT_EQ(kept().XValue(11), 116);
    EXPECT_EQ(kept().YValue(5), 60);
    ASSERT_EQ(comp().Count(), 12);
    EXPECT_EQ(comp().YValue(0), 0);
    EXPECT_EQ(comp().YValue(5), -20);
    EXPECT_EQ(comp().YValue(11), 0);
    // The view is the one before the drag.
    EXPECT_EQ(chart_.BottomAxis().Minimum(), 9);
    EXPECT_EQ(chart_.BottomAxis().Maximum(), 30000);

    // A clear drag inside the fade restores every kept level and empties both helper series. The
    // record is marked with tag -1 instead of being removed.
    Drag(108, 109, FaderMode::Clear);
    EXPECT_EQ(trace().YValue(10), 60);
    for (int x = 100; x <= 120; ++x) EXPECT_EQ(trace().YValue(x - 100), x == 110 ? 60 : 40) << x;
    EXPECT_TRUE(kept().IsEmpty());
    EXPECT_TRUE(comp().IsEmpty());
    EXPECT_EQ(fades_.Set1FadeList()[0].tag, -1);

    // A second clear finds no live fade. The trace stays the same and no record is added.
    Drag(108, 109, FaderMode::Clear);
    EXPECT_EQ(trace().YValue(10), 60);
    EXPECT_EQ(fades_.Set1FadeList().size(), 1u);
}

TEST_F(ChartFadesTest, AFadeIntoAFadeIsRefusedLoudlyForSet1AndSilentlyForSet2) {
    Drag(105.4, 114.6, FaderMode::Fade);
    // This drag overlaps the live Set1 fade, so it is refused with message 137 and nothing new is
    // kept.
    Drag(112, 118, FaderMode::Fade);
    EXPECT_EQ(fades_.Set1FadeList().size(), 1u);
    EXPECT_EQ(kept().Count(), 12);
    EXPECT_TRUE(Texts().contains(MessageText(137)));

    panel_.ClearMessages();
    for (int x = 100; x <= 120; ++x) chart_.Series(ChartRole::Set2).AddXY(x, 40);
    Drag(105, 110, FaderMode::Fade, 2);
    Drag(100, 105, FaderMode::Fade, 2);  // touching counts
    EXPECT_EQ(fades_.Set2FadeList().size(), 1u);
    EXPECT_FALSE(Texts().contains(MessageText(137)));

    struct Case {
        double from, to, x1, x2;
        qint64 tag;
        bool overlaps;
    } cases[] = {{10, 20, 15, 30, 1, true},
                 {10, 20, 5, 10, 1, true},
                 {10, 20, 5, 25, 1, true},
                 {10, 20, 21, 30, 1, false},
                 {10, 20, 15, 30, -1, false}};
    for (const Case& c : cases) EXPECT_EQ(OverlapsRecord({c.tag, c.from, c.to}, c.x1, c.x2), c.overlaps);
}

TEST_F(ChartFadesTest, EmptySetAndTheHundredAndFirstFade) {
    // Set 2 has no points here, so message 139 is shown, but the fade record is still stored.
    Drag(100, 110, FaderMode::Fade, 2);
    EXPECT_TRUE(Texts().contains(MessageText(139)));
    EXPECT_EQ(fades_.Set2FadeList().size(), 1u);  // the record stays

    FadeList& records = fades_.Set1FadeList();
    // The list is already at kMaxFadeRecords. The next fade is still drawn, but the list does not
    // grow.
    for (int k = 0; k < kMaxFadeRecords; ++k) records.push_back({-1, 0, 0});
    Drag(105.4, 114.6, FaderMode::Fade);
    EXPECT_EQ(records.size(), size_t(kMaxFadeRecords));
    EXPECT_EQ(trace().YValue(10), 40);  // faded all the same
    EXPECT_EQ(kept().Count(), 12);
}

TEST_F(ChartFadesTest, TheIndexGuardsNeverReachOutsideTheTrace) {
    // Upper end at the last point: the range ends at the last point.
    EXPECT_TRUE(FadeRange(trace(), kept(), comp(), Qt::black, 115, 120));
    EXPECT_EQ(kept().Count(), 6);
    EXPECT_EQ(kept().XValue(5), 120);
    EXPECT_TRUE(UnfadeRange(trace(), kept(), comp(), 115, 120));
    EXPECT_TRUE(kept().IsEmpty());
    // Lower end below the first point: refused.
    EXPECT_FALSE(FadeRange(trace(), kept(), comp(), Qt::black, 95, 105));
    EXPECT_TRUE(kept().IsEmpty());
    // An undo without its kept points, or with too few after them, changes nothing.
    EXPECT_FALSE(UnfadeRange(trace(), kept(), comp(), 105, 110));
    kept().AddXY(105, 1);
    comp().AddXY(105, 0);
    // One kept point is too few for 105..110, so the undo fails and leaves both the trace and the
    // kept series unchanged.
    EXPECT_FALSE(UnfadeRange(trace(), kept(), comp(), 105, 110));
    EXPECT_EQ(trace().YValue(5), 40);
    EXPECT_EQ(kept().Count(), 1);
}

TEST_F(ChartFadesTest, ClearLastUndoesTheNewestFadeThroughTheInterface) {
    Drag(105.4, 114.6, FaderMode::Fade);
    // The call goes through the ChartFades interface, using the bounds of the newest record.
    ChartFades& fades = fades_;
    const FadeEntry last = fades.Set1FadeList().back();
    fades.UnfadeRange(trace(), kept(), comp(), last.fromKhz, last.toKhz);
    EXPECT_EQ(trace().YValue(10), 60);
    EXPECT_TRUE(kept().IsEmpty());
}

TEST_F(ChartFadesTest, ZoomSnapsToWholeKilohertzAndAtLeastTenWide) {
    struct Case {
        double x1, x2, min, max;
        bool message;
        double increment;
    } cases[] = {{100.2, 104.7, 100, 110, true, 0}, {100.4, 250.6, 100, 251, false, 50}};
    for (const Case& c : cases) {
        panel_.ClearMessages();
        view_.BottomIncrement = 0;
        Drag(c.x1, c.x2, FaderMode::Off);
        EXPECT_EQ(chart_.BottomAxis().Minimum(), c.min);
        EXPECT_EQ(chart_.BottomAxis().Maximum(), c.max);
        EXPECT_EQ(Texts().contains(MessageText(140)), c.message);
        EXPECT_EQ(view_.BottomIncrement, c.increment);
    }
    // Without "Zoom Y Axis" the level axis keeps the limits of the mouse press.
    ZoomInput input;
    input.atMouseDown = TakeAxisLimits(chart_);
    chart_.LeftAxis().SetMinMax(20, 30);
    OnChartZoom(chart_, view_, fades_, input);
    // Without zoomY, the level axis goes back to the 0..100 it had at mouse-down. With zoomY, the
    // dragged 20..30 stays.
    EXPECT_EQ(chart_.LeftAxis().Minimum(), 0);
    input.zoomY = true;
    chart_.LeftAxis().SetMinMax(20, 30);
    OnChartZoom(chart_, view_, fades_, input);
    EXPECT_EQ(chart_.LeftAxis().Minimum(), 20);
    // After the zoom is undone, the bottom increment reads 0.
    OnChartUndoZoom(chart_, view_, input);
    EXPECT_EQ(view_.BottomIncrement, 0);
}

}  // namespace
}  // namespace quorvel
