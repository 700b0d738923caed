// The chart colours: text colour rule, the file "emc_color.ini" and what the colours do to the
// chart store.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/colour_settings.h"
#include "platform/chart/chart_model.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// Turns a platform colour integer into a QColor: the low byte is red and the high byte blue. For
// example 16711680 (0xFF0000) gives QColor(0, 0, 255).
QColor Bgr(qint64 value) {
    return ColourFromPlatformValue(value);
}

// Each test gets a fresh temporary folder. Get returns "<missing>" for a file it cannot read, so a
// missing file never compares equal to an empty one.
class ColourFileTest : public ::testing::Test {
  protected:
    QString Path(const QString& name = QStringLiteral("emc_color.ini")) const {
        return dir_.path() + "/" + name;
    }
    void Put(const QByteArray& bytes, const QString& name = QStringLiteral("emc_color.ini")) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Get(const QString& name = QStringLiteral("emc_color.ini")) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir_;
};

// The three bytes are added up: a sum up to 384 gives white text (16777215), anything above gives
// black (0). For example 0xFF0081 is 255 + 0 + 129 = 384, so white. The integer and QColor forms
// must agree.
TEST(TextColourFor, WhiteUpToAByteSumOf384) {
    const struct {
        qint64 colour;
        qint64 text;
    } cases[] = {
        {0x808080, 16777215},  // 128 * 3 = 384
        {0x808081, 0},         // 385
        {128, 16777215},       // maroon
        {16777215, 0},         // white
        {0, 16777215},         // black
        {65535, 0},            // yellow: 510
        {0xFF0081, 16777215},  // blue and a little red: 384
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextColourFor(c.colour), c.text) << c.colour;
        EXPECT_EQ(TextColourFor(Bgr(c.colour)), Bgr(c.text)) << c.colour;
    }
}

TEST_F(ColourFileTest, NoFileGivesEveryDefault) {
    const ColourPanelValues values = ReadColourFile(Path());
    EXPECT_EQ(values, DefaultColourPanels());
    EXPECT_EQ(At(values, ColourPanel::RawDataSet1), QColor(128, 128, 128));
    EXPECT_EQ(At(values, ColourPanel::LimitSet1), QColor(255, 0, 0));
    EXPECT_EQ(At(values, ColourPanel::Trace3Set1), QColor(0, 0, 128));
    EXPECT_EQ(At(values, ColourPanel::LabelsBG), QColor(255, 255, 0));
}

// Traced: "ser1" still matches Ser1, giving blue. "$FF00" is 65280, giving green for Marker11. "
// 255 " gives red for ChartGrid. The bad values, and keys that are absent such as Cross, all fall
// back to their defaults.
TEST_F(ColourFileTest, MissingAndUnreadableKeysGiveTheirDefault) {
    Put("[colors]\r\n"
        "ser1=16711680\r\n"      // names match regardless of case
        "Ser2=abc\r\n"           // not a number
        "Ser3=\r\n"              // empty
        "Ser4=-5\r\n"            // not a colour
        "Ser5=16777216\r\n"      // above white
        "Marker11=$FF00\r\n"     // hexadecimal, as the platform reads it
        "Trace2Seg2=12.5\r\n"    // not an integer
        "ChartGrid= 255 \r\n");  // blanks around the value
    const ColourPanelValues values = ReadColourFile(Path());
    const ColourPanelValues defaults = DefaultColourPanels();
    EXPECT_EQ(At(values, ColourPanel::RawDataSet1), QColor(0, 0, 255));
    for (ColourPanel p : {ColourPanel::LimitSet1, ColourPanel::CableCor, ColourPanel::LisnAttCor,
                          ColourPanel::LimitSet2, ColourPanel::Trace2Set2, ColourPanel::Cross})
        EXPECT_EQ(At(values, p), At(defaults, p)) << PanelInfo(p).key;
    EXPECT_EQ(At(values, ColourPanel::MarkerOSet1), QColor(0, 255, 0));
    EXPECT_EQ(At(values, ColourPanel::ChartGrid), QColor(255, 0, 0));
}

// Comments, other sections and unknown keys are dropped. Only [Colors] is written, with its 26
// keys in a fixed order and CRLF line ends. AntCor (1, 2, 3) is written as Ser11 = 1 + 2·256 +
// 3·65536 = 197121. The file read back must equal what was written.
TEST_F(ColourFileTest, WritesTheTwentySixKeysInOrderAndNothingElse) {
    Put("; a comment\r\n[Other]\r\nA=1\r\n[Colors]\r\nForeign=7\r\nSer1=1\r\n");
    ColourPanelValues values = DefaultColourPanels();
    At(values, ColourPanel::AntCor) = QColor(1, 2, 3);
    ASSERT_TRUE(WriteColourFile(Path(), values));
    EXPECT_EQ(Get(),
              "[Colors]\r\n"
              "Ser1=8421504\r\nSer2=255\r\nSer3=128\r\nSer4=15780518\r\nSer5=16711680\r\nSer6=255\r\n"
              "Ser7=65280\r\nSer8=12632256\r\nSer9=16711935\r\nSer10=8388736\r\nSer11=197121\r\n"
              "Marker11=65280\r\nCross=16711680\r\nChartBG=16777215\r\nMarker12=16711935\r\n"
              "Marker21=65280\r\nMarker22=16711935\r\nTrace1Seg1=32768\r\nTrace1Seg2=8388736\r\n"
              "Trace2Seg1=15780518\r\nTrace2Seg2=8421376\r\nTrace3Seg1=8388608\r\nTrace3Seg2=12639424\r\n"
              "ChartGrid=8421504\r\nLabelsTxt=255\r\nLabelsBG=65535\r\n");
    EXPECT_EQ(ReadColourFile(Path()), values);
}

TEST_F(ColourFileTest, AFailedWriteKeepsTheOldFile) {
    // A name at the length limit: the temporary file beside it cannot be made, even as root.
    const QString longName = QString(250, u'c') + ".ini";
    Put("[Colors]\r\nSer1=255\r\n", longName);
    QString why;
    EXPECT_FALSE(WriteColourFile(Path(longName), DefaultColourPanels(), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(Get(longName), "[Colors]\r\nSer1=255\r\n");
    // A folder where the file should be is never replaced.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("emc_color.ini"));
    EXPECT_FALSE(WriteColourFile(Path(), DefaultColourPanels()));
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

// ---- the chart store ---------------------------------------------------------------------------

class ChartColourTest : public ::testing::Test {
  protected:
    // Two points in QColor(1, 1, 1), a colour no role uses, so it shows whether a point was
    // recoloured.
    void Fill(int series) {
        ChartSeries& s = chart_.Series(series);
        s.AddXY(10, 20, QColor(1, 1, 1));
        s.AddXY(20, 30, QColor(1, 1, 1));
    }
    ChartModel chart_;
    const QColor pick_{12, 34, 56};
};

// Each case uses a fresh ChartModel so that one panel cannot leak into the next. In every case the
// role colour and the points change. The series' own colour follows only where ownColour is set,
// and a companion series' points follow as well.
TEST_F(ChartColourTest, EachPanelRecoloursItsRole) {
    const struct {
        ColourPanel panel;
        int series;
        bool ownColour;  // the series' own colour follows as well
        int companion;   // 0: none
        QColor ChartColours::*member;
    } cases[] = {
        {ColourPanel::RawDataSet1, 1, true, 0, &ChartColours::Raw1},
        {ColourPanel::LimitSet1, 2, true, 14, &ChartColours::Lim1},
        {ColourPanel::LimitSet2, 5, true, 15, &ChartColours::Lim2},
        {ColourPanel::ShowData, 6, true, 0, &ChartColours::Edit},
        {ColourPanel::CorDataSet1, 7, true, 17, &ChartColours::Set1},
        {ColourPanel::CorDataSet2, 9, true, 18, &ChartColours::Set2},
        {ColourPanel::AmpCor, 10, true, 0, &ChartColours::Amp},
        {ColourPanel::AntCor, 11, false, 0, &ChartColours::Ant},
        {ColourPanel::Trace1Set2, 13, false, 0, &ChartColours::Trace1Set2},
        {ColourPanel::Trace3Set1, 21, false, 0, &ChartColours::Trace3Set1},
    };
    for (const auto& c : cases) {
        ChartModel chart;
        ChartSeries& s = chart.Series(c.series);
        s.AddXY(10, 20, QColor(1, 1, 1));
        const QColor before = s.Colour();
        ApplyPanelColour(c.panel, pick_, chart);
        EXPECT_EQ(chart.Colours().*c.member, pick_) << c.series;
        EXPECT_EQ(s.PointColour(), pick_) << c.series;
        EXPECT_EQ(s.Colour(), c.ownColour ? pick_ : before) << c.series;
        if (c.companion != 0) {
            EXPECT_EQ(chart.Series(c.companion).PointColour(), pick_) << c.series;
        }
    }
}

// The next antenna table takes the new colour from the project loader, which draws with the
// role colour (ProjectGridTest.LimitsMarginsAndCorrectionsTakeTheCurrentRoleColour).
TEST_F(ChartColourTest, AntCorRecoloursPointsAlreadyThereAndTheRoleColour) {
    // Points already drawn take the new colour at once, but the series' own colour is kept.
    Fill(ChartRole::Ant);
    const QColor own = chart_.Series(ChartRole::Ant).Colour();
    ApplyPanelColour(ColourPanel::AntCor, pick_, chart_);
    ChartSeries& ant = chart_.Series(ChartRole::Ant);
    EXPECT_EQ(ant.DrawColour(), pick_);
    EXPECT_EQ(ant.Colour(), own);  // follows at the next start
    EXPECT_EQ(chart_.Colours().Ant, pick_);
}

TEST_F(ChartColourTest, ChartPanelsReachBackgroundGridLabelsAndMarks) {
    const ChartColours before = chart_.Colours();
    ApplyPanelColour(ColourPanel::ChartBG, pick_, chart_);
    EXPECT_EQ(chart_.BackColour(), pick_);
    EXPECT_EQ(chart_.Colours().ChartBackground, pick_);
    ApplyPanelColour(ColourPanel::ChartGrid, QColor(1, 2, 3), chart_);
    EXPECT_EQ(chart_.GridColour(), QColor(1, 2, 3));
    ApplyPanelColour(ColourPanel::LabelsText, QColor(4, 5, 6), chart_);
    ApplyPanelColour(ColourPanel::LabelsBG, QColor(7, 8, 9), chart_);
    EXPECT_EQ(chart_.LabelColours().Text, QColor(4, 5, 6));
    EXPECT_EQ(chart_.LabelColours().Background, QColor(7, 8, 9));
    ApplyPanelColour(ColourPanel::MarkerXSet2, QColor(10, 11, 12), chart_);
    ApplyPanelColour(ColourPanel::Cross, QColor(13, 14, 15), chart_);
    EXPECT_EQ(chart_.Colours().RemeasureMark2, QColor(10, 11, 12));
    EXPECT_EQ(chart_.Colours().Cross, QColor(13, 14, 15));
    // The grid and the labels have no role colour; the rest stays.
    EXPECT_EQ(chart_.Colours().Raw1, before.Raw1);
    EXPECT_EQ(chart_.Colours().PeakMark1, before.PeakMark1);
}

// Role and series colours come from the values, and background, grid and labels take their
// defaults. Points already there keep QColor(1, 1, 1), and the compensation colours ignore the
// file.
TEST_F(ChartColourTest, CreationSetsRolesAndSeriesColoursButNoPoints) {
    ColourPanelValues values = DefaultColourPanels();
    At(values, ColourPanel::RawDataSet1) = QColor(255, 0, 0);
    At(values, ColourPanel::Trace2Set2) = QColor(0, 0, 255);
    At(values, ColourPanel::LimitSet1) = QColor(0, 255, 0);
    Fill(ChartRole::Margin1);
    ApplyColoursAtCreation(values, chart_);
    EXPECT_EQ(chart_.Colours().Raw1, QColor(255, 0, 0));
    EXPECT_EQ(chart_.Series(ChartRole::Raw1).Colour(), QColor(255, 0, 0));
    EXPECT_EQ(chart_.Series(ChartRole::Trace2Set2).Colour(), QColor(0, 0, 255));
    EXPECT_EQ(chart_.BackColour(), QColor(255, 255, 255));
    EXPECT_EQ(chart_.GridColour(), QColor(128, 128, 128));
    EXPECT_EQ(chart_.LabelColours().Background, QColor(255, 255, 0));
    // Compensation colours are not the file's.
    EXPECT_EQ(chart_.Colours().Compensation1, QColor(0, 0, 0));
    EXPECT_EQ(chart_.Colours().Compensation2, QColor(128, 128, 128));
    EXPECT_EQ(chart_.Series(ChartRole::Margin1).PointColour(), QColor(1, 1, 1));
}

// Existing points of margins, segments and the antenna take their roles' colours, so Margin2
// follows LimitSet2 and turns pick_. Master keeps QColor(1, 1, 1).
TEST_F(ChartColourTest, AllColoursRecolourMarginsAndSegmentsWithTheirRoles) {
    for (int n : {ChartRole::Margin1, ChartRole::Margin2, ChartRole::SegSet1, ChartRole::SegSet2,
                  ChartRole::Ant, ChartRole::Master})
        Fill(n);
    ColourPanelValues values = DefaultColourPanels();
    At(values, ColourPanel::LimitSet2) = pick_;
    ApplyAllColours(values, chart_);
    EXPECT_EQ(chart_.Series(ChartRole::Margin1).PointColour(), QColor(255, 0, 0));
    EXPECT_EQ(chart_.Series(ChartRole::Margin2).PointColour(), pick_);
    EXPECT_EQ(chart_.Series(ChartRole::SegSet1).PointColour(), QColor(0, 255, 0));
    EXPECT_EQ(chart_.Series(ChartRole::SegSet2).PointColour(), QColor(255, 0, 255));
    EXPECT_EQ(chart_.Series(ChartRole::Ant).PointColour(), QColor(192, 220, 192));
    EXPECT_EQ(chart_.Series(ChartRole::Master).PointColour(), QColor(1, 1, 1));  // not a role of the window
}

}  // namespace
}  // namespace quorvel
