/*
 * Tests the TEM-to-OATS field conversion in its three-axis, two-axis and split forms against
 * hand-computed values. It also covers geometry text parsing, ConvertTemTraces over chart series
 * with its messages, and TemMode's set calculation, single-point text and stored split option.
 * TemTraces routes main-panel messages into its own panel and counts geometry reads through the
 * reader it passes in. TemModeTest adds a temporary settings file and a peak list that records
 * each display.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include "qstring_printer.h"

#include "applications/tem_conversion.h"
#include "applications/tem_mode.h"
#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/ini_file.h"

namespace quorvel {
namespace {

// Holds a frequency, three axis readings and the five geometry values in TemGeometry's order,
// followed by the expected three-axis, horizontal and vertical fields.
struct FieldCase {
    double f, x, y, z, h1, h2, d, s, k;
    double threeAxis, horizontal, vertical;
};

// Computed by hand from the conversion's steps with c = 2.99e8 m/s.
const FieldCase kFieldCases[] = {
    {150, 7, 7, 7, 1, 1, 3, 0.2, 1, -56.25, -75.70, -56.25},
    {100000, 40, 30, 20, 1, 1, 3, 0.2, 1, 27.19, 25.76, 27.19},
    {30000, 50, 50, 50, 1, 2, 3, 0.3, 1.5, 30.04, 24.35, 30.04},
    {1000000, 60, 50, 40, 0.8, 1.5, 10, 0.5, 1.2, 64.52, 62.48, 64.52},
};

TEST(TemToOatsField, ThreeAxisAndSplitFormsGiveTheHandComputedFields) {
    for (const FieldCase& c : kFieldCases) {
        const TemGeometry g{c.h1, c.h2, c.d, c.s, c.k};
        const auto e = TemToOatsField(c.f, c.x, c.y, c.z, g);
        ASSERT_TRUE(e) << c.f;
        // A tolerance of 0.005 matches the two decimals the hand values carry.
        EXPECT_NEAR(*e, c.threeAxis, 0.005) << c.f;
        const auto split = TemToOatsField(kTemSplit, c.f, c.x, c.y, c.z, g);
        ASSERT_TRUE(split) << c.f;
        EXPECT_NEAR(split->horizontal, c.horizontal, 0.005) << c.f;
        EXPECT_NEAR(split->vertical, c.vertical, 0.005) << c.f;
        // The three-axis form takes the larger polarisation.
        EXPECT_DOUBLE_EQ(*e, std::max(split->horizontal, split->vertical)) << c.f;
    }
}

// The two-axis result (-58.01) differs from the split form with z read as zero (vertical -57.60),
// so dropping z is not the same as a zero reading.
TEST(TemToOatsField, TwoAxisFormDropsZAndSplitCountsAZeroReading) {
    const TemGeometry g;
    EXPECT_NEAR(*TemToOatsField(150, 7, 7, g), -58.01, 0.005);
    const auto split = TemToOatsField(kTemSplit, 150, 7, 7, 0, g);
    EXPECT_NEAR(split->horizontal, -77.04, 0.005);
    EXPECT_NEAR(split->vertical, -57.60, 0.005);
}

// Each of these geometries must give no value from all three forms, not just from one.
TEST(TemToOatsField, AGeometryWithoutAFiniteFieldGivesNoNumber) {
    const struct {
        const char* what;
        TemGeometry g;
    } cases[] = {
        {"septum 0", {1, 1, 3, 0, 1}},
        {"TemFactor 0", {1, 1, 3, 0.2, 0}},
        {"EUT on the antenna", {1, 1, 0, 0.2, 1}},
        {"negative septum", {1, 1, 3, -0.2, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(TemToOatsField(150, 7, 7, 7, c.g)) << c.what;
        EXPECT_FALSE(TemToOatsField(150, 7, 7, c.g)) << c.what;
        EXPECT_FALSE(TemToOatsField(kTemSplit, 150, 7, 7, 7, c.g)) << c.what;
    }
}

// Only the point is accepted as decimal mark. A comma, an empty field or a word all reject the
// whole geometry.
TEST(ParseTemGeometry, TakesOnlyThePointAsDecimalMark) {
    EXPECT_TRUE(ParseTemGeometry({"1", "1", "3", "0.20", "1"}));
    EXPECT_FALSE(ParseTemGeometry({"1", "1", "3", "0,20", "1"}));
    EXPECT_FALSE(ParseTemGeometry({"1", "", "3", "0.2", "1"}));
    EXPECT_FALSE(ParseTemGeometry({"1", "1", "3", "0.2", "one"}));
}

class TemTraces : public testing::Test {
  protected:
    void SetUp() override { MainMessagePanel().ClearMessages(); }

    static void Fill(ChartSeries& s, std::initializer_list<double> xs, double y) {
        for (double x : xs) s.AddXY(x, y);
    }
    QStringList Texts() const {
        QStringList out;
        for (const MessageLine& l : panel_.Lines()) out << l.text;
        return out;
    }
    QList<int> Colours() const {
        QList<int> out;
        for (const MessageLine& l : panel_.Lines()) out << l.colour;
        return out;
    }
    // Returns a reader that counts every call and hands back g. An empty optional stands for an
    // undefined geometry.
    TemGeometryReader Counting(std::optional<TemGeometry> g = TemGeometry{}) {
        return [this, g] {
            ++geometryReads_;
            return g;
        };
    }

    MessagePanel panel_;
    ScopedMainMessagePanel scope_{panel_};
    ChartModel chart_;
    // These references are initialised in declaration order, so chart_ must stay declared above
    // them.
    ChartSeries& x_ = chart_.Series(ChartRole::Trace1Set1);
    ChartSeries& y_ = chart_.Series(ChartRole::Trace2Set1);
    ChartSeries& z_ = chart_.Series(ChartRole::Trace3Set1);
    ChartSeries& raw1_ = chart_.Series(ChartRole::Raw1);
    ChartSeries& raw2_ = chart_.Series(ChartRole::Raw2);
    int geometryReads_ = 0;
};

// The shortest trace has three points, so three are converted. The geometry is read once per point
// and the stale point in raw1_ is cleared.
TEST_F(TemTraces, ConvertUpToTheShortestTraceReadingTheGeometryForEveryPoint) {
    Fill(x_, {150, 200, 300, 400}, 7);
    Fill(y_, {150, 200, 300}, 7);
    Fill(z_, {150, 200, 300, 400, 500}, 7);
    raw1_.AddXY(1, 1);  // an old point goes
    ConvertTemTraces(x_, y_, z_, {&raw1_, Qt::gray}, Counting());
    ASSERT_EQ(raw1_.Count(), 3);
    EXPECT_EQ(geometryReads_, 3);
    EXPECT_EQ(raw1_.XValue(0), 150);
    EXPECT_NEAR(raw1_.YValue(0), -56.25, 0.005);
    EXPECT_EQ(raw1_.XValue(2), 300);
    EXPECT_EQ(Texts(), (QStringList{MessageText(100), MessageText(107)}));
    EXPECT_EQ(Colours(), (QList<int>{kMessageBlack, kMessageBlack}));
}

// The third y frequency (310) differs from x's 300. The two earlier points stay, and the mismatch
// adds two red lines before the end text.
TEST_F(TemTraces, AFrequencyMismatchKeepsThePointsBeforeIt) {
    Fill(x_, {150, 200, 300, 400}, 7);
    Fill(y_, {150, 200, 310, 400}, 7);
    Fill(z_, {150, 200, 300, 400}, 7);
    ConvertTemTraces(x_, y_, z_, {&raw1_, Qt::gray}, Counting());
    EXPECT_EQ(raw1_.Count(), 2);
    EXPECT_EQ(Texts(), (QStringList{MessageText(100), "Error: no matching traces", "can not calculate OATS",
                                    MessageText(107)}));
    EXPECT_EQ(Colours(), (QList<int>{kMessageBlack, kMessageRed, kMessageRed, kMessageBlack}));
}

// Both an undefined and an invalid geometry give the config error and no points. The traces are
// cleared between runs because Fill appends.
TEST_F(TemTraces, AWrongOrUndefinedGeometryLeavesNoPoints) {
    for (const std::optional<TemGeometry>& g :
         {std::optional<TemGeometry>{}, std::optional(TemGeometry{1, 1, 3, 0, 1})}) {
        panel_.ClearMessages();
        Fill(x_, {150, 200}, 7);
        Fill(y_, {150, 200}, 7);
        Fill(z_, {150, 200}, 7);
        ConvertTemTraces(x_, y_, z_, {&raw1_, Qt::gray}, Counting(g));
        EXPECT_TRUE(raw1_.IsEmpty());
        EXPECT_EQ(Texts(),
                  (QStringList{MessageText(100), "Error: tem config input value error", MessageText(107)}));
        for (ChartSeries* s : {&x_, &y_, &z_}) s->Clear();
    }
}

// Every empty trace is named, nothing is converted and no end text follows. The geometry is never
// read.
TEST_F(TemTraces, EmptyTracesAreNamedAndNothingIsConverted) {
    Fill(y_, {150}, 7);
    raw1_.AddXY(1, 1);
    ConvertTemTraces(x_, y_, z_, {&raw1_, Qt::gray}, Counting());
    EXPECT_EQ(Texts(), (QStringList{MessageText(100), "Error: no data in trace1 (ortho x)",
                                    "Error: no data in trace3 (ortho z)"}));
    EXPECT_EQ(raw1_.Count(), 1);  // untouched
    EXPECT_EQ(geometryReads_, 0);
}

// The two-axis form has its own start and end texts, and it names a missing y as trace2.
TEST_F(TemTraces, TheTwoAxisFormHasItsOwnFirstAndLastTexts) {
    Fill(x_, {150, 200}, 7);
    Fill(y_, {150, 200}, 7);
    ConvertTemTraces(x_, y_, {&raw2_, Qt::red}, Counting());
    ASSERT_EQ(raw2_.Count(), 2);
    EXPECT_NEAR(raw2_.YValue(0), -58.01, 0.005);
    EXPECT_EQ(raw2_.PointColour(), QColor(Qt::red));
    EXPECT_EQ(Texts(),
              (QStringList{"Info: start of calculating EN61000", "Info: end of calculating en61000"}));

    panel_.ClearMessages();
    y_.Clear();
    ConvertTemTraces(x_, y_, {&raw2_, Qt::red}, Counting());
    EXPECT_EQ(Texts(),
              (QStringList{"Info: start of calculating EN61000", "Error: no data in trace2 (ortho y)"}));
}

// Horizontal goes to the first target and vertical to the second, each with its own colour.
TEST_F(TemTraces, TheSplitFormWritesBothPolarisations) {
    Fill(x_, {150}, 7);
    Fill(y_, {150}, 7);
    Fill(z_, {150}, 7);
    ConvertTemTraces(kTemSplit, x_, y_, z_, {&raw1_, Qt::gray}, {&raw2_, Qt::lightGray}, Counting());
    ASSERT_EQ(raw1_.Count(), 1);
    ASSERT_EQ(raw2_.Count(), 1);
    EXPECT_NEAR(raw1_.YValue(0), -75.70, 0.005);
    EXPECT_NEAR(raw2_.YValue(0), -56.25, 0.005);
}

// The peak lists as the mode presses "Displ. Peaks".
struct RecordingPeaks : NoPeakLists {
    void DisplayPeaks() override { ++displayed; }
    int displayed = 0;
};

class TemModeTest : public TemTraces {
  protected:
    // Set 1's traces get two points and set 2's get one, so counts show which set was used. Every
    // result series gets a stale point to prove clearing.
    void SetUp() override {
        TemTraces::SetUp();
        core_.paths.UserSettingsPath = folder_.filePath("quorvel.ini");
        peaks_.Set(&recorded_);
        for (ChartSeries* s : {&x_, &y_, &z_}) Fill(*s, {150, 200}, 7);
        for (int role : {ChartRole::Trace1Set2, ChartRole::Trace2Set2, ChartRole::Trace3Set2})
            Fill(chart_.Series(role), {150}, 7);
        for (int role : {ChartRole::Set1, ChartRole::Set2, ChartRole::Raw1, ChartRole::Raw2})
            chart_.Series(role).AddXY(1, 1);
    }

    QTemporaryDir folder_;
    CoreContext core_;
    RecordingPeaks recorded_;
    Wired<PeakLists, NoPeakLists> peaks_;
    TemMode mode_{core_, chart_, peaks_};
};

// Each calculation records the set, clears both set and raw series, and writes into the raw series
// of that set in its chart colour. It displays the peaks once.
TEST_F(TemModeTest, CalculatingASetClearsTheSeriesConvertsItsTracesAndEvaluatesThePeaks) {
    core_.frame.TemEvaluationSet = 0;
    mode_.CalculateSet(2, false, false, Counting());
    EXPECT_EQ(mode_.TemEvaluationSet(), 2);
    EXPECT_TRUE(chart_.Series(ChartRole::Set1).IsEmpty());
    EXPECT_TRUE(chart_.Series(ChartRole::Set2).IsEmpty());
    EXPECT_TRUE(raw1_.IsEmpty());
    ASSERT_EQ(raw2_.Count(), 1);  // set 2's traces hold one point
    EXPECT_EQ(raw2_.PointColour(), chart_.Colours().Raw2);
    EXPECT_EQ(recorded_.displayed, 1);

    mode_.CalculateSet(1, false, false, Counting());
    EXPECT_EQ(mode_.TemEvaluationSet(), 1);
    EXPECT_EQ(raw1_.Count(), 2);
    EXPECT_TRUE(raw2_.IsEmpty());
    EXPECT_EQ(recorded_.displayed, 2);
}

TEST_F(TemModeTest, SplitSendsHorizontalToRaw1AndVerticalToRaw2ForEitherSetWithAllThreeAxes) {
    mode_.CalculateSet(2, true, true, Counting());
    ASSERT_EQ(raw1_.Count(), 1);
    ASSERT_EQ(raw2_.Count(), 1);
    EXPECT_NEAR(raw1_.YValue(0), -75.70, 0.005);
    EXPECT_NEAR(raw2_.YValue(0), -56.25, 0.005);  // z counted despite "ignore Z"
    EXPECT_EQ(raw1_.PointColour(), chart_.Colours().Raw1);
}

// Without split, ignoring z switches to the two-axis form, which ends with its lowercase end text.
TEST_F(TemModeTest, IgnoreZWithoutSplitUsesTheTwoAxisForm) {
    mode_.CalculateSet(1, true, false, Counting());
    ASSERT_EQ(raw1_.Count(), 2);
    EXPECT_NEAR(raw1_.YValue(0), -58.01, 0.005);
    EXPECT_EQ(Texts().last(), "Info: end of calculating en61000");
}

// Results carry two decimals and dBuV/m, and split results read "Hor: … Ver: …". With ignore Z the
// z text may be non-numeric, and split with ignore Z gives the values of a zero z reading. A
// comma, a zero septum or an empty z give an empty result and the warning. Each call posts exactly
// one black line.
TEST_F(TemModeTest, TheSinglePointShowsItsResultOrWarns) {
    const TemGeometryTexts start{"1", "1", "3", "0.20", "1"};
    const struct {
        TemPointTexts texts;
        bool ignoreZ, split;
        QString result;
    } cases[] = {
        {{"150", "7", "7", "7", start}, false, false, "-56.25 dBuV/m"},
        {{"150", "7", "7", "x", start}, true, false, "-58.01 dBuV/m"},
        {{"150", "7", "7", "7", start}, false, true, "Hor: -75.70 dBuV/m   Ver: -56.25 dBuV/m"},
        {{"150", "7", "7", "7", start}, true, true, "Hor: -77.04 dBuV/m   Ver: -57.60 dBuV/m"},
        {{"150", "7", "7", "7", {"1", "1", "3", "0,20", "1"}}, false, false, ""},
        {{"150", "7", "7", "7", {"1", "1", "3", "0", "1"}}, false, false, ""},
        {{"150", "7", "7", "", start}, false, false, ""},
    };
    for (const auto& c : cases) {
        panel_.ClearMessages();
        EXPECT_EQ(mode_.CalculateSinglePoint(c.texts, c.ignoreZ, c.split), c.result)
            << c.result.toStdString();
        const QString expected = c.result.isEmpty() ? "Warning: incorrect input data EN61000"
                                                    : "Info: calculating single point EN61000";
        EXPECT_EQ(Texts(), QStringList{expected});
        EXPECT_EQ(Colours(), QList<int>{kMessageBlack});
    }
}

// Starts from a file holding another key and a split of 0. Saving writes 1 or 0, keeps Beep, and
// also updates the setting in core_.
TEST_F(TemModeTest, TheSplitOptionIsWrittenAsOneOrZero) {
    QFile file(core_.paths.UserSettingsPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Option]\r\nBeep=1\r\nSplit-61000-4-20=0\r\n");
    file.close();
    mode_.SetSplitOption(true);
    ASSERT_TRUE(mode_.SaveSplitOption());
    EXPECT_EQ(IniFile(core_.paths.UserSettingsPath).ReadString("Option", "Split-61000-4-20", ""), "1");
    EXPECT_EQ(IniFile(core_.paths.UserSettingsPath).ReadString("Option", "Beep", ""), "1");
    mode_.SetSplitOption(false);
    ASSERT_TRUE(mode_.SaveSplitOption());
    EXPECT_EQ(IniFile(core_.paths.UserSettingsPath).ReadString("Option", "Split-61000-4-20", ""), "0");
    EXPECT_FALSE(core_.settings.Split_61000_4_20);
}

}  // namespace
}  // namespace quorvel
