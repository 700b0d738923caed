/*
 * Checks ChartModel and its ChartSeries and ChartAxis. The model holds seventy numbered series
 * with start titles, colours, pens, visibility and kind, and hands out a detached dummy series for
 * unknown numbers. Series keep points sorted by x with equal x in insertion order, refuse NaN x,
 * keep per-point colours, and can take vectors over without copying. Changed fires once per batch,
 * and the model reports pending changes until TakeChanges clears them, so tests that watch signals
 * call TakeChanges first. Colours convert between platform integer values and QColor, and the draw
 * order must be a permutation of all series.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/chart/chart_model.h"

namespace quorvel {
namespace {

// A quiet NaN used as an x value, which AddXY and AddPoints refuse.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One expected start state per series number; rgb is in 0xRRGGBB form for QColor::fromRgb, not the
// platform value order.
struct SeriesCase {
    int number;
    const char* title;
    quint32 rgb;
    int penWidth;
    Qt::PenStyle penStyle;
    bool active;
    SeriesKind kind;
};

// The start state of the main chart's series: titles, start colours, pens and visibility.
const SeriesCase kSeriesCases[] = {
    {1, "Raw1", 0x808080, 1, Qt::SolidLine, true, SeriesKind::Line},
    {2, "LIM1", 0xFF0000, 2, Qt::SolidLine, true, SeriesKind::Line},
    {3, "Cable", 0x800000, 1, Qt::SolidLine, false, SeriesKind::Line},
    {4, "Lisn", 0xA6CAF0, 1, Qt::SolidLine, false, SeriesKind::Line},
    {5, "Lim2", 0x0000FF, 2, Qt::SolidLine, true, SeriesKind::Line},
    {6, "Edit", 0x000000, 1, Qt::SolidLine, false, SeriesKind::Line},
    {7, "Set1", 0x00FF00, 1, Qt::SolidLine, true, SeriesKind::Line},
    {8, "Raw2", 0xC0C0C0, 1, Qt::SolidLine, true, SeriesKind::Line},
    {9, "Set2", 0xFF00FF, 1, Qt::SolidLine, true, SeriesKind::Line},
    {10, "Amp", 0x800080, 1, Qt::SolidLine, false, SeriesKind::Line},
    {11, "Ant", 0xC0DCC0, 1, Qt::SolidLine, false, SeriesKind::Line},
    {12, "Trace1 S1", 0x008000, 1, Qt::SolidLine, true, SeriesKind::Line},
    {13, "Trace1 S2", 0x800080, 1, Qt::SolidLine, true, SeriesKind::Line},
    {14, "Margin1", 0xFF0000, 1, Qt::DotLine, true, SeriesKind::Line},
    {15, "Margin2", 0x0000FF, 1, Qt::DotLine, true, SeriesKind::Line},
    {16, "Master", 0x000000, 2, Qt::SolidLine, false, SeriesKind::Line},
    {17, "Seg S1", 0x00FF00, 1, Qt::SolidLine, false, SeriesKind::Point},
    {18, "Seg S2", 0xFF00FF, 1, Qt::SolidLine, false, SeriesKind::Point},
    {19, "Trace2 S1", 0xA6CAF0, 1, Qt::SolidLine, true, SeriesKind::Line},
    {20, "Trace2 S2", 0x008080, 1, Qt::SolidLine, true, SeriesKind::Line},
    {21, "Trace3 S1", 0x000080, 1, Qt::SolidLine, true, SeriesKind::Line},
    {22, "Trace3 S2", 0xC0DCC0, 1, Qt::SolidLine, true, SeriesKind::Line},
    {25, "", 0x0000FF, 1, Qt::SolidLine, false, SeriesKind::Line},
    {26, "", 0x000000, 1, Qt::SolidLine, false, SeriesKind::Line},
    {27, "Math", 0xFF0000, 1, Qt::SolidLine, false, SeriesKind::Line},
    {28, "", 0x0000FF, 1, Qt::SolidLine, false, SeriesKind::Line},
    {29, "", 0x808080, 1, Qt::SolidLine, false, SeriesKind::Line},
    {30, "", 0x000000, 2, Qt::SolidLine, true, SeriesKind::Line},
    {49, "", 0x000000, 2, Qt::SolidLine, true, SeriesKind::Line},
    {50, "", 0x000000, 2, Qt::SolidLine, true, SeriesKind::Line},
    {69, "", 0x000000, 2, Qt::SolidLine, true, SeriesKind::Line},
    {70, "", 0x008000, 1, Qt::SolidLine, false, SeriesKind::Line},
};

// Parameterised over kSeriesCases; each case builds a fresh model so the start state is seen
// untouched.
class SeriesStartTest : public testing::TestWithParam<SeriesCase> {};

TEST_P(SeriesStartTest, HasTitleColourPenAndVisibility) {
    const SeriesCase& c = GetParam();
    ChartModel model;
    const ChartSeries& s = model.Series(c.number);
    EXPECT_EQ(s.Number(), c.number);
    EXPECT_EQ(s.Title(), QString::fromUtf8(c.title));
    // QColor::fromRgb sets alpha to 255, so the series colour must also be fully opaque to compare
    // equal.
    EXPECT_EQ(s.Colour(), QColor::fromRgb(c.rgb));
    EXPECT_EQ(s.PenWidth(), c.penWidth);
    EXPECT_EQ(s.PenStyle(), c.penStyle);
    EXPECT_EQ(s.Active(), c.active);
    EXPECT_EQ(s.Kind(), c.kind);
    EXPECT_TRUE(s.IsEmpty());
}

// Names each instance SeriesN after its series number so a failure points straight to the series.
INSTANTIATE_TEST_SUITE_P(MainChart, SeriesStartTest, testing::ValuesIn(kSeriesCases),
                         [](const auto& info) { return "Series" + std::to_string(info.param.number); });

// ChartRole values convert to series numbers, so Math reaches its titled series and
// ExtraLimit2Last is number 69.
TEST(ChartModelTest, HasSeventySeries) {
    ChartModel model;
    EXPECT_EQ(model.SeriesCount(), 70);
    EXPECT_EQ(model.Series(ChartRole::Math).Title(), "Math");
    EXPECT_EQ(model.Series(ChartRole::ExtraLimit2Last).Number(), 69);
}

// An unknown number gives a detached, hidden, empty series: writing to it changes nothing of the
// model, signals nothing, and the next unknown number starts empty again.
class UnknownSeriesTest : public testing::TestWithParam<int> {};

TEST_P(UnknownSeriesTest, GivesADetachedEmptySeries) {
    ChartModel model;
    // Clears what construction left pending, so HasChanges being false later shows the dummy
    // writes raised nothing.
    model.TakeChanges();
    int changes = 0;
    QObject::connect(&model, &ChartModel::Changed, [&] { ++changes; });

    // The parameter covers zero, a negative, one past kSeriesCount and both int extremes; a Number
    // of 0 marks the dummy.
    ChartSeries& s = model.Series(GetParam());
    EXPECT_EQ(s.Number(), 0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_FALSE(s.Active());
    s.AddXY(150, 40);
    s.SetTitle(QStringLiteral("Junk"));
    s.SetActive(true);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(model.HasChanges());
    // Every real series from 1 to SeriesCount is still empty, so the AddXY landed in none of them.
    for (int n = 1; n <= model.SeriesCount(); ++n) EXPECT_TRUE(model.Series(n).IsEmpty()) << n;

    // The dummy is reset on each unknown lookup: the points, title and active flag written above
    // are gone.
    const ChartSeries& again = model.Series(GetParam());
    EXPECT_TRUE(again.IsEmpty());
    EXPECT_TRUE(again.Title().isEmpty());
    EXPECT_FALSE(again.Active());

    // The const overload must also give the dummy rather than fail.
    const ChartModel& readOnly = model;
    EXPECT_EQ(readOnly.Series(GetParam()).Number(), 0);
    EXPECT_TRUE(readOnly.Series(GetParam()).IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Numbers, UnknownSeriesTest,
                         testing::Values(0, -1, ChartModel::kSeriesCount + 1, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max()));

// Chart writers run in slots: an unknown number there must not unwind through Qt's signal code.
TEST(ChartModelTest, UnknownNumberInsideASlotReturnsNormally) {
    // slotFinished is true straight after the Raw1 AddXY, so Changed is emitted inside that write
    // and the slot runs before it returns.
    ChartModel model;
    model.TakeChanges();
    bool slotFinished = false;
    QObject::connect(&model, &ChartModel::Changed, [&] {
        model.Series(99).AddXY(1, 1);
        slotFinished = true;
    });
    model.Series(ChartRole::Raw1).AddXY(150, 30);
    EXPECT_TRUE(slotFinished);
    // Raw1 holds its one point only; the write to the unknown number 99 inside the slot went to
    // the dummy.
    EXPECT_EQ(model.Series(ChartRole::Raw1).Count(), 1);
}

// The frequency axis starts logarithmic from 9 to 30000, the level axis linear, with a grey-blue
// background.
TEST(ChartModelTest, StartsWithLogFrequencyAxisInKhz) {
    ChartModel model;
    EXPECT_TRUE(model.BottomAxis().Logarithmic());
    EXPECT_EQ(model.BottomAxis().Minimum(), 9);
    EXPECT_EQ(model.BottomAxis().Maximum(), 30000);
    EXPECT_FALSE(model.LeftAxis().Logarithmic());
    EXPECT_EQ(model.LeftAxis().Title(), QString::fromUtf8("dBµV (dBµV/m, dBµA, dBµA/m)"));
    EXPECT_EQ(model.BackColour(), QColor::fromRgb(0xA0A0A4));
}

// ---- colours ----------------------------------------------------------------------------------

struct PlatformColourCase {
    // value is the integer the platform stores for a colour; rgb is the same colour as 0xRRGGBB.
    qint64 value;
    quint32 rgb;
};

// The pairs show the platform value holding red in its low byte and blue in its third: 255 is pure
// red and 16711680 pure blue, so each conversion swaps the byte order of 0xRRGGBB. Both directions
// are checked, so the conversion must round-trip.
TEST(ChartColoursTest, ConvertsPlatformColourValues) {
    const PlatformColourCase cases[] = {
        {255, 0xFF0000},      {65535, 0xFFFF00},   {16711680, 0x0000FF},
        {15780518, 0xA6CAF0}, {8421376, 0x008080}, {16777215, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColourFromPlatformValue(c.value), QColor::fromRgb(c.rgb)) << c.value;
        EXPECT_EQ(PlatformValueFromColour(QColor::fromRgb(c.rgb)), c.value);
    }
}

TEST(ChartColoursTest, DefaultsAreTheStoredColourDefaults) {
    // Each default member is compared through its platform value so the table reads as the stored
    // defaults; for example Lim1 at 255 is red, matching series 2's start colour.
    const ChartColours c;
    const std::pair<QColor, qint64> cases[] = {
        {c.Raw1, 8421504},
        {c.Lim1, 255},
        {c.Cable, 128},
        {c.Lisn, 15780518},
        {c.Lim2, 16711680},
        {c.Edit, 255},
        {c.Set1, 65280},
        {c.Raw2, 12632256},
        {c.Set2, 16711935},
        {c.Amp, 8388736},
        {c.Ant, 12639424},
        {c.Trace1Set1, 32768},
        {c.Trace1Set2, 8388736},
        {c.Trace2Set1, 15780518},
        {c.Trace2Set2, 8421376},
        {c.Trace3Set1, 8388608},
        {c.Trace3Set2, 12639424},
        {c.Compensation1, 0},
        {c.Compensation2, 8421504},
        {c.PeakMark1, 65280},
        {c.PeakMark2, 16711935},
        {c.RemeasureMark1, 65280},
        {c.RemeasureMark2, 16711935},
        {c.Cross, 16711680},
        {c.ChartBackground, 16777215},
    };
    // The member index is printed on failure because a QColor pair carries no member name.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(PlatformValueFromColour(cases[i].first), cases[i].second) << "member " << i;
}

// ApplySeriesColours recolours only the series that have a ChartColours member. Edit, black at
// start, takes the red member default; Ant takes the changed yellow; Margin1 has no member and
// keeps its start colour.
TEST(ChartColoursTest, ApplySeriesColoursSetsTheRoleSeriesOnly) {
    ChartModel model;
    ChartColours colours;
    colours.Ant = Qt::yellow;
    model.ApplySeriesColours(colours);
    EXPECT_EQ(model.Series(ChartRole::Edit).Colour(), QColor(Qt::red));  // "Show Data" default
    EXPECT_EQ(model.Series(ChartRole::Ant).Colour(), QColor(Qt::yellow));
    // 12639424 is ChartColours' default for Trace3Set2, checked through the same conversion.
    EXPECT_EQ(model.Series(ChartRole::Trace3Set2).Colour(), ColourFromPlatformValue(12639424));
    EXPECT_EQ(model.Series(ChartRole::Margin1).Colour(), QColor::fromRgb(0xFF0000));  // not a role member
}

// ---- points -----------------------------------------------------------------------------------

std::vector<std::pair<double, double>> Points(const ChartSeries& s) {
    // Lists a series' points as (x, y) pairs in index order so whole series can be compared at
    // once.
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < s.Count(); ++i) out.emplace_back(s.XValue(i), s.YValue(i));
    return out;
}

TEST(ChartSeriesTest, KeepsPointsInXOrderAndEqualXInInsertionOrder) {
    ChartModel model;
    ChartSeries& s = model.Series(ChartRole::Lim1);
    // AddXY returns the index the point lands at, with equal x placed after existing equal x.
    // Trace: 5 goes to 0; 3 goes before it to 0; the second 5 follows the first at 2; 4 lands
    // between 3 and 5 at 1; the third 5 follows both at 4.
    EXPECT_EQ(s.AddXY(5, 1), 0);
    EXPECT_EQ(s.AddXY(3, 2), 0);
    EXPECT_EQ(s.AddXY(5, 3), 2);
    EXPECT_EQ(s.AddXY(4, 4), 1);
    EXPECT_EQ(s.AddXY(5, 5), 4);
    const std::vector<std::pair<double, double>> expected = {{3, 2}, {4, 4}, {5, 1}, {5, 3}, {5, 5}};
    EXPECT_EQ(Points(s), expected);
}

TEST(ChartSeriesTest, NullPointBreaksTheLineRightAfterItsPoint) {
    ChartModel model;
    ChartSeries& s = model.Series(ChartRole::ExtraLimit1First);
    // AddNullXY(150) inserts a null point after the existing point at 150, at index 1 ahead of
    // 500, so the line breaks between 150 and 500.
    s.AddXY(150, 40);
    s.AddXY(500, 50);
    s.AddNullXY(150);
    ASSERT_EQ(s.Count(), 3);
    EXPECT_EQ(s.XValue(1), 150);
    EXPECT_TRUE(s.IsNull(1));
    EXPECT_FALSE(s.IsNull(0));
    EXPECT_FALSE(s.IsNull(2));
}

TEST(ChartSeriesTest, NaNFrequencyIsNotAdded) {
    ChartModel model;
    ChartSeries& s = model.Series(ChartRole::Raw1);
    // AddXY returns -1 for a NaN x. AddPoints skips the NaN pair and keeps the rest, so the y of
    // 20 goes with its x.
    EXPECT_EQ(s.AddXY(kNaN, 1), -1);
    const double xs[] = {1, kNaN, 2};
    const double ys[] = {10, 20, 30};
    s.AddPoints(xs, ys);
    const std::vector<std::pair<double, double>> expected = {{1, 10}, {2, 30}};
    EXPECT_EQ(Points(s), expected);
}

TEST(ChartSeriesTest, BulkAddGivesTheSameSeriesAsSingleAdds) {
    // Unordered, with duplicates inside the batch and against existing points.
    const std::vector<double> first = {10, 20, 30};
    const std::vector<double> xs = {25, 10, 40, 10, 5, 30, 25};
    const std::vector<double> ys = {1, 2, 3, 4, 5, 6, 7};
    ChartModel model;
    ChartSeries& bulk = model.Series(ChartRole::Raw1);
    ChartSeries& single = model.Series(ChartRole::Raw2);
    for (double x : first) {
        bulk.AddXY(x, -x);
        single.AddXY(x, -x);
    }
    // AddPoints must merge unsorted input into the order single adds give: duplicate 10s and 25s
    // keep batch order and follow any existing point of equal x.
    bulk.AddPoints(xs, ys);
    for (std::size_t i = 0; i < xs.size(); ++i) single.AddXY(xs[i], ys[i]);
    EXPECT_EQ(Points(bulk), Points(single));
    // 3 existing points plus 7 added makes 10, duplicates included.
    EXPECT_EQ(bulk.Count(), 10);
}

TEST(ChartSeriesTest, BulkAppendOfASweep) {
    ChartModel model;
    ChartSeries& s = model.Series(ChartRole::Raw1);
    // Two sweeps of 601 points, x from 150 to 30150 in steps of 50, y cycling 0..6.
    std::vector<double> xs(601), ys(601);
    for (int i = 0; i < 601; ++i) {
        xs[i] = 150 + i * 50.0;
        ys[i] = i % 7;
    }
    // The colour argument sets the series' PointColour; the later call without a colour leaves it
    // gray.
    s.AddPoints(xs, ys, Qt::gray);
    s.AddPoints(xs, ys);  // a second sweep at the same frequencies goes after the first per x
    ASSERT_EQ(s.Count(), 1202);
    // Index 0 and 1 both hold 150, one from each sweep; index 1201 holds the top x, 150 + 600 * 50
    // = 30150.
    EXPECT_EQ(s.XValue(0), 150);
    EXPECT_EQ(s.XValue(1), 150);
    EXPECT_EQ(s.XValue(1201), 150 + 600 * 50.0);
    EXPECT_EQ(s.PointColour(), QColor(Qt::gray));
}

// TakePoints must give the same points and PointColour as AddPoints in every case, including
// unequal sizes and empty input, and leave both handed vectors empty.
TEST(ChartSeriesTest, TakingPointsGivesTheSameSeriesAsAddingThem) {
    struct Case {
        const char* name;
        std::vector<double> before;  // x of the points already there (y = -x)
        std::vector<double> xs, ys;
    } cases[] = {
        {"ascending into an empty series", {}, {1, 2, 2, 5}, {10, 20, 21, 50}},
        {"into a series with points", {2, 4}, {1, 2, 3}, {10, 20, 30}},
        {"unordered", {}, {3, 1, 2, 1}, {30, 10, 20, 11}},
        {"NaN x", {}, {1, kNaN, 2}, {10, 20, 30}},
        {"sizes differ", {}, {1, 2, 3}, {10, 20}},
        {"nothing", {5}, {}, {}},
    };
    for (const Case& c : cases) {
        ChartModel model;
        ChartSeries& taking = model.Series(ChartRole::Set1);
        ChartSeries& adding = model.Series(ChartRole::Set2);
        for (double x : c.before) {
            taking.AddXY(x, -x);
            adding.AddXY(x, -x);
        }
        // Copies, because TakePoints empties what it is handed while AddPoints still reads c.xs
        // and c.ys.
        std::vector<double> xs = c.xs, ys = c.ys;
        taking.TakePoints(xs, ys, Qt::red);
        adding.AddPoints(c.xs, c.ys, Qt::red);
        EXPECT_EQ(Points(taking), Points(adding)) << c.name;
        EXPECT_EQ(taking.PointColour(), adding.PointColour()) << c.name;
        EXPECT_TRUE(xs.empty() && ys.empty()) << c.name;
    }
}

// TakePoints moves the vectors in, so XValues shares the caller's buffer. Clear keeps that
// buffer's capacity, and the next TakePoints hands it back emptied through the caller's vector so
// the capacity can be reused.
TEST(ChartSeriesTest, TakingPointsHandsBackTheEarlierStorage) {
    ChartModel model;
    ChartSeries& s = model.Series(ChartRole::Set1);
    std::vector<double> xs(1000), ys(1000, 1);
    for (int i = 0; i < 1000; ++i) xs[i] = i;
    const double* storage = xs.data();
    // DataRevision must rise when points are taken, as with any point change.
    const std::uint64_t revision = s.DataRevision();
    s.TakePoints(xs, ys);
    EXPECT_EQ(s.XValues().data(), storage);  // taken, not copied
    EXPECT_GT(s.DataRevision(), revision);
    ASSERT_EQ(s.Count(), 1000);
    // Emptied and refilled: the storage taken before comes back for the next round.
    s.Clear();
    std::vector<double> xs2 = {1, 2}, ys2 = {3, 4};
    s.TakePoints(xs2, ys2);
    EXPECT_EQ(xs2.data(), storage);
    EXPECT_TRUE(xs2.empty());
    EXPECT_GE(xs2.capacity(), 1000u);
}

// IndexOfX finds an exact x only, giving the first of equal ones, and -1 otherwise;
// LowerBound(201) is 3, the first index whose x is not below 201. The max-hold step reads a y and
// raises it in place.
TEST(ChartSeriesTest, MaxHoldFindsTheFirstPointAtExactlyXAndRaisesIt) {
    ChartModel model;
    ChartSeries& s = model.Series(ChartRole::Raw1);
    for (double x : {150.0, 200.0, 200.0, 250.0}) s.AddXY(x, 10);
    EXPECT_EQ(s.IndexOfX(200), 1);
    EXPECT_EQ(s.IndexOfX(199.999), -1);
    EXPECT_EQ(s.IndexOfX(300), -1);
    EXPECT_EQ(s.LowerBound(201), 3);
    const int i = s.IndexOfX(250);
    s.SetYValue(i, std::max(s.YValue(i), 42.0));
    EXPECT_EQ(s.YValue(3), 42);
    // SetYValue outside the series does nothing, and YValue outside it gives NaN.
    s.SetYValue(99, 1);  // outside: ignored
    EXPECT_EQ(s.Count(), 4);
    EXPECT_TRUE(std::isnan(s.YValue(99)));
}

// Delete(start, count) on x 0..5: (1, 2) removes 1 and 2; (2, 100) is clamped to the end, leaving
// 0 and 3; a negative start or a start past the end deletes nothing.
TEST(ChartSeriesTest, DeletesARangeClampedToTheSeries) {
    ChartModel model;
    ChartSeries& s = model.Series(ChartRole::Set1);
    for (int i = 0; i < 6; ++i) s.AddXY(i, i);
    s.Delete(1, 2);
    EXPECT_EQ((std::vector<double>(s.XValues())), (std::vector<double>{0, 3, 4, 5}));
    s.Delete(2, 100);
    EXPECT_EQ((std::vector<double>(s.XValues())), (std::vector<double>{0, 3}));
    s.Delete(-1, 1);
    s.Delete(5, 1);
    EXPECT_EQ(s.Count(), 2);
    s.Clear();
    EXPECT_TRUE(s.IsEmpty());
}

// A point of its own colour keeps it through later inserts, merges and deletes; the series'
// colour, which the legend shows, stays.
TEST(ChartSeriesTest, PointsOfTheirOwnColourKeepItWhereverTheyMove) {
    ChartModel model;
    ChartSeries& s = model.Series(ChartRole::Set1);
    // DrawColour is the series colour the legend uses; own colours are stored per point and move
    // with the point's index.
    const QColor series = s.DrawColour();
    const QColor red(Qt::red), blue(Qt::blue);
    s.AddXY(10, 1);
    EXPECT_FALSE(s.HasOwnColours());
    // AddXYInOwnColour returns the index like AddXY: 30 lands at 1 after 10, then 20 also lands at
    // 1, pushing red to 2.
    EXPECT_EQ(s.AddXYInOwnColour(30, 3, red), 1);
    EXPECT_EQ(s.AddXYInOwnColour(20, 2, blue), 1);  // inserted before the red one
    s.AddXY(5, 0);
    const double xs[] = {25, 40};
    const double ys[] = {9, 9};
    s.AddPoints(xs, ys);  // merged between them
    struct Expected {
        double x;
        QColor colour;
    } expected[] = {{5, series}, {10, series}, {20, blue}, {25, series}, {30, red}, {40, series}};
    ASSERT_EQ(s.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.XValue(i), expected[i].x) << i;
        EXPECT_EQ(s.PointColourAt(i), expected[i].colour) << i;
    }
    EXPECT_EQ(s.DrawColour(), series);
    // OwnColourAt is invalid for a point without its own colour, unlike PointColourAt;
    // PointColourAt past the end is invalid.
    EXPECT_FALSE(s.OwnColourAt(0).isValid());
    EXPECT_FALSE(s.PointColourAt(6).isValid());
    // Removing index 2 drops blue 20, so red 30 shifts from 4 to 3.
    s.Delete(2, 1);
    EXPECT_EQ(s.PointColourAt(2), series);
    EXPECT_EQ(s.PointColourAt(3), red);
    // The one-argument Delete removes a single point, here red at 3, the last own colour.
    s.Delete(3);
    EXPECT_FALSE(s.HasOwnColours());  // none left
    s.AddXYInOwnColour(50, 1, red);
    // Clear drops own colours together with the points.
    s.Clear();
    EXPECT_FALSE(s.HasOwnColours());
}

// ---- notification, axes, order ---------------------------------------------------------------

TEST(ChartModelTest, SignalsOnceUntilTheChangesAreTaken) {
    // A thousand AddXY calls and a SetActive raise one Changed. TakeChanges returns true once,
    // then false; afterwards a SetActive to the value already set is no change, while the axis
    // change signals again.
    ChartModel model;
    int changes = 0;
    QObject::connect(&model, &ChartModel::Changed, [&] { ++changes; });
    for (int i = 0; i < 1000; ++i) model.Series(ChartRole::Raw1).AddXY(i, i);
    model.Series(ChartRole::Cable).SetActive(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(model.TakeChanges());
    EXPECT_FALSE(model.TakeChanges());
    model.Series(ChartRole::Cable).SetActive(true);  // no change, no signal
    EXPECT_EQ(changes, 1);
    model.BottomAxis().SetMinMax(150, 30000);
    EXPECT_EQ(changes, 2);
}

// Colour changes leave DataRevision as it is; adding a point raises it.
TEST(ChartModelTest, DataRevisionGrowsOnlyWithPointChanges) {
    ChartModel model;
    ChartSeries& s = model.Series(ChartRole::Set2);
    const auto r0 = s.DataRevision();
    s.SetColour(Qt::blue);
    EXPECT_EQ(s.DataRevision(), r0);
    s.AddXY(1, 1);
    EXPECT_GT(s.DataRevision(), r0);
}

// SetMinimum and SetMaximum return false and keep the axis when the new value would pass the other
// bound, with equal allowed. From 9..30000: 40000 as minimum and 1 as maximum are refused, 30000
// as minimum is taken. SetMinMax orders its pair instead of refusing.
TEST(ChartAxisTest, RefusesAMinimumAboveTheMaximumAndSwapsPairs) {
    ChartModel model;
    ChartAxis& axis = model.BottomAxis();
    EXPECT_FALSE(axis.SetMinimum(40000));
    EXPECT_EQ(axis.Minimum(), 9);
    EXPECT_FALSE(axis.SetMaximum(1));
    EXPECT_TRUE(axis.SetMinimum(30000));  // equal is allowed
    axis.SetMinMax(1000, 150);
    EXPECT_EQ(axis.Minimum(), 150);
    EXPECT_EQ(axis.Maximum(), 1000);
}

TEST(ChartModelTest, DrawOrderMustHoldEverySeriesOnce) {
    ChartModel model;
    // Reverses the default order, so 70 comes first.
    std::vector<int> order(model.DrawOrder().rbegin(), model.DrawOrder().rend());
    model.SetDrawOrder(order);
    EXPECT_EQ(model.DrawOrder().front(), 70);
    std::vector<int> bad = order;
    // An order with a duplicate and a missing series is ignored and the reversed order stays.
    bad[0] = 1;  // 1 twice, 70 missing
    model.SetDrawOrder(bad);
    EXPECT_EQ(model.DrawOrder(), order);
}

}  // namespace
}  // namespace quorvel
