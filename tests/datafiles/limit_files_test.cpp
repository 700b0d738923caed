/*
 * Tests how limit files are read into a table and a chart and written back. Each test first writes
 * a file through the fixture's Put, then loads it with LoadLimFile in one of several modes. Mode 0
 * keeps the further limit lines in the table so that SaveLimFile can write them again. Modes 1 and
 * 2 draw those lines on separate ranges of chart series, and other modes read only the main line.
 * The fixture's chart and display state persist across the loads within one test, so some tests
 * clear series or preset captions before they load.
 */
#include "datafiles/limit_files.h"

#include <cmath>

#include "datafile_fixture.h"
#include "datafiles/limit_line_style.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "platform/ini/ini_file.h"

namespace quorvel {
namespace {

// The micro sign as a QString, used to build the expected unit words.
const QString kMicro = QString::fromUtf8("\u00B5");
// Turns a UTF-8 literal into a QString, so that the cases can spell µ as an escape.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

// One limit file with the main line, a full further line, a sparse one, a gap and one past 20.
const QByteArray kLimit = CrLf(
    "[Application]\nSoftware=Halvek QN-X47-F28\nVersion=Release\nDate=1.2.2023 10:00:00\n\n"
    "[General]\nName=class_b.lim\nLevel_Interplot_Mode=lin\nUnits=dBuV/m\n\n"
    "[Data]\nFreq1=150.000\nLev1=66\nFreq2=500000\nLev2=56\nFreq3=30000000\nLev3=50\n\n"
    "[Data_Limit1]\nCaption=QP\nColor=clred\nStyle=PSDASH\nFreq1=1.000.000\nLev1=60\nBreak1=0\nFreq2=500\n"
    "Lev2=55.5\nBreak2=1\nFreq3=499\nLev3=50\nFreq4=2000000\nLev4=40\nOther=x\n\n"
    "[Data_Limit3]\nFreq1=150000\nLev1=30\nLev2=31\nFreq3=5\nLev3=5\n\n"
    "[Data_Limit21]\nCaption=never\nFreq1=1\nLev1=1\n");

// Holds the chart and display state that LoadLimFile draws into and that the tests then inspect.
class LimitFilesTest : public DataFileTest {
  protected:
    // The answer defaults to 'n', so no question box appears; with 'y' the load first asks in a
    // box, which a queued answer can abort.
    bool Load(TableDocument& table, int mode, const QString& relative, QChar ask = QLatin1Char('n')) {
        return LoadLimFile(table, env, chart, display, mode, Path(relative), ask);
    }
    // Lists the kept further-line entries as "section/key=value", walking the three parallel lists
    // with one index.
    QStringList Store(const TableDocument& t) const {
        QStringList entries;
        for (int i = 0; i < t.ExtraLimitCount(); ++i)
            entries << t.ExtraLimitSections[i] + "/" + t.ExtraLimitKeys[i] + "=" + t.ExtraLimitValues[i];
        return entries;
    }
    // A series' points as "x:y", null points as "x:-".
    QStringList Points(int n) const {
        QStringList points;
        const ChartSeries& s = chart.Series(n);
        for (int i = 0; i < s.Count(); ++i)
            points << QString::number(s.XValue(i)) + ":" + (s.IsNull(i) ? "-" : QString::number(s.YValue(i)));
        return points;
    }
    // Counts every series from 1 to SeriesCount that holds a point, so 0 means that the load drew
    // nothing anywhere.
    int SeriesWithPoints() const {
        int count = 0;
        for (int n = 1; n <= chart.SeriesCount(); ++n) count += chart.Series(n).IsEmpty() ? 0 : 1;
        return count;
    }

    ChartModel chart;
    ChartDisplayState display;
};

// The main line as table rows: "150.000" in the file becomes 150000, because dots are read as
// thousands separators.
const QStringList kMainLine{"Freq1|150000|66", "Freq2|500000|56", "Freq3|30000000|50"};

TEST_F(LimitFilesTest, ModeZeroKeepsTheFurtherLinesForSaving) {
    Put("src/class_b.lim", kLimit);
    TableDocument table;
    ASSERT_TRUE(Load(table, 0, "src/class_b.lim"));
    EXPECT_EQ(Rows(table), kMainLine);
    EXPECT_TRUE(table.CheckBox2);
    EXPECT_EQ(table.Units, "dBuV/m");
    // Data_Limit1 is kept in file order without its unknown key Other. Data_Limit3 gets a default
    // caption, colour and style, and it stops at the missing Freq2, so Lev2 and point 3 are
    // dropped. Data_Limit21, past 20, is kept nowhere.
    EXPECT_EQ(Store(table),
              (QStringList{"Data_Limit1/Caption=QP", "Data_Limit1/Color=clred", "Data_Limit1/Style=PSDASH",
                           "Data_Limit1/Freq1=1.000.000", "Data_Limit1/Lev1=60", "Data_Limit1/Break1=0",
                           "Data_Limit1/Freq2=500", "Data_Limit1/Lev2=55.5", "Data_Limit1/Break2=1",
                           "Data_Limit1/Freq3=499", "Data_Limit1/Lev3=50", "Data_Limit1/Freq4=2000000",
                           "Data_Limit1/Lev4=40", "Data_Limit3/Caption=dummy", "Data_Limit3/Color=clBlack",
                           "Data_Limit3/Style=pssolid", "Data_Limit3/Freq1=150000", "Data_Limit3/Lev1=30"}));
    // Mode 0 stores the further lines but draws none of them.
    EXPECT_EQ(SeriesWithPoints(), 0);
    EXPECT_EQ(Lines(), QStringList{"0:Load lim file class_b.lim"});
    // The limit reader's level run neither polls nor moves: the current cell is the last frequency's.
    EXPECT_EQ(table.Row, 3);
}

// Mode 1 draws limit k on series 29+k and mode 2 on series 49+k, so each mode's range must stay
// untouched by the other mode.
TEST_F(LimitFilesTest, ModesOneAndTwoDrawTheFurtherLinesOfTheirLimit) {
    Put("src/class_b.lim", kLimit);
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const int first = mode == 1 ? 30 : 50;
        const int other = mode == 1 ? 50 : 30;
        // Clears both ranges so that the drawing from the previous mode cannot satisfy the checks
        // for this one.
        for (int n = 30; n <= 69; ++n) chart.Series(n).Clear();
        TableDocument table;
        // A drawing load must drop this leftover entry, as the count of 0 below checks.
        table.AddExtraLimitEntry("Data_Limit9", "Caption", "left over");
        ASSERT_TRUE(Load(table, mode, "src/class_b.lim"));
        EXPECT_EQ(Rows(table), kMainLine);
        EXPECT_EQ(table.ExtraLimitCount(), 0);

        // Worked example: 499 Hz becomes 0 kHz, 500 becomes 1, 1.000.000 becomes 1000 and 2000000
        // becomes 2000. Break2=1 adds a null point at x 1, and the points end up ordered by x
        // rather than in file order.
        EXPECT_EQ(Points(first), (QStringList{"0:50", "1:55.5", "1:-", "1000:60", "2000:40"}));
        EXPECT_TRUE(Points(first + 1).isEmpty());
        // Limit 3 stops after its first point, 150000 Hz, which is drawn at 150.
        EXPECT_EQ(Points(first + 2), QStringList{"150:30"});
        for (int n = first + 3; n < first + 20; ++n) EXPECT_TRUE(chart.Series(n).IsEmpty()) << n;
        for (int n = other; n < other + 20; ++n) EXPECT_TRUE(chart.Series(n).IsEmpty()) << n;

        // Limit 1's pen comes from Color=clred and Style=PSDASH, and its caption marks use fixed
        // settings in the same colour.
        const ChartSeries& line = chart.Series(first);
        EXPECT_EQ(line.PenStyle(), Qt::DashLine);
        EXPECT_EQ(line.DrawColour(), QColor(Qt::red));
        EXPECT_TRUE(line.Marks().Visible);
        EXPECT_EQ(line.Marks().FontColour, QColor(Qt::red));
        EXPECT_EQ(line.Marks().FontSize, 9);
        EXPECT_FALSE(line.Marks().FrameVisible);
        EXPECT_FALSE(line.Marks().ArrowVisible);
        EXPECT_EQ(line.Marks().Angle, 0);
        EXPECT_EQ(line.Marks().Alignment, Qt::AlignLeft);
        EXPECT_EQ(line.Marks().ArrowLength, -25);
        EXPECT_EQ(display.ExtraLimitCaption(first), "QP");
        // Limit 3 has no Caption, Color or Style keys, so it gets the defaults dummy, black and
        // solid.
        EXPECT_EQ(display.ExtraLimitCaption(first + 2), "dummy");
        EXPECT_EQ(chart.Series(first + 2).PenStyle(), Qt::SolidLine);
        EXPECT_EQ(chart.Series(first + 2).DrawColour(), QColor(Qt::black));
        // The absent Data_Limit2 leaves series first+1 with no caption and hidden marks.
        EXPECT_EQ(display.ExtraLimitCaption(first + 1), "");
        EXPECT_FALSE(chart.Series(first + 1).Marks().Visible);
    }
    // Over both modes, no series in 30 to 69 ever gets the caption of Data_Limit21.
    for (int n = 30; n <= 69; ++n) EXPECT_NE(display.ExtraLimitCaption(n), "never");
}

TEST_F(LimitFilesTest, OtherModesReadTheMainLineOnly) {
    Put("src/class_b.lim", kLimit);
    TableDocument table;
    table.AddExtraLimitEntry("Data_Limit9", "Caption", "left over");
    // Mode 7 is neither 0, 1 nor 2: only the main line is read, the leftover entry is dropped and
    // nothing is drawn.
    ASSERT_TRUE(Load(table, 7, "src/class_b.lim"));
    EXPECT_EQ(Rows(table), kMainLine);
    EXPECT_EQ(table.ExtraLimitCount(), 0);
    EXPECT_EQ(SeriesWithPoints(), 0);
}

TEST_F(LimitFilesTest, AbortOrNoFileChangesNothingButTheEmptiedTable) {
    Put("src/class_b.lim", kLimit);
    // Ticks dBm beforehand, so the checks below can show that the axis title and the tick stay as
    // they were.
    TickLevelUnitBox(display, chart.LeftAxis(), LevelUnitBox::Dbm);
    TableDocument table;
    table.Edit3 = "before";
    // Answers Abort to the question that the 'y' load shows.
    boxes.QueueAnswer(DialogButton::Abort);
    EXPECT_FALSE(Load(table, 1, "src/class_b.lim", QLatin1Char('y')));
    // A missing file makes the load fail without a box, because this load does not ask.
    EXPECT_FALSE(Load(table, 1, "src/none.lim"));
    // The only record is the question from the first load.
    EXPECT_EQ(boxes.Records().size(), 1);
    EXPECT_EQ(boxes.Records()[0].text, "Load lim file: " + Path("src/class_b.lim"));
    EXPECT_EQ(table.Edit3, "before");
    EXPECT_EQ(chart.LeftAxis().Title(), "dBm");
    EXPECT_TRUE(display.CheckBox31);
    EXPECT_EQ(SeriesWithPoints(), 0);
    EXPECT_TRUE(Lines().isEmpty());
}

// Loads each units line once with the dBuV box ticked and once with the dBm box ticked, all in
// mode 0.
TEST_F(LimitFilesTest, UnitsSetTheAxisTitleAndTheUnitWord) {
    struct Case {
        const char* name;
        QByteArray units;  // the [General] line's bytes, absent when empty
        QByteArray other;  // another line of the file (a code-page byte makes it a Windows-1252 file)
        QString title;
        QString word;
        // Whether the load shows the unit boxes, which happens for units it does not take as
        // given.
        bool boxesVisible;
    };
    const QString kDbuvWord = "dB" + kMicro + "V";
    // Exact forms such as dBuV/m or dBµV/m hide the boxes and set their own word. Other case, a
    // lone code-page µ, which decodes to a replacement character, bare dBuV and an empty value
    // fall back to the dBµV word with the boxes shown. A stray code-page byte (Note=\xB0) still
    // lets UTF-8 units decode.
    const Case cases[] = {
        {"no Units", "", "", U("dB\u00B5V (dB\u00B5V/m, dB\u00B5A, dB\u00B5A/m)"), kDbuvWord, true},
        {"dBuV/m", "Units=dBuV/m", "", "dBuV/m", U("dB\u00B5V/m"), false},
        {"dbuv/m in other case", "Units=dbuv/m", "", "dbuv/m", kDbuvWord, true},
        {"micro in UTF-8", "Units=dB\xC2\xB5V/m", "", U("dB\u00B5V/m"), U("dB\u00B5V/m"), false},
        {"micro as a code-page byte", "Units=dB\xB5V/m", "", U("dB\uFFFDV/m"), kDbuvWord, true},
        {"UTF-8 units in a code-page file",
         "Units=dB\xC2\xB5"
         "A",
         "Note=\xB0", U("dB\u00B5A"), U("dB\u00B5A"), false},
        {"u form in a code-page file", "Units=dBuA/m", "Note=\xB0", "dBuA/m", U("dB\u00B5A/m"), false},
        {"dBuV", "Units=dBuV", "", "dBuV", kDbuvWord, true},
        {"micro dBuV", "Units=dB\xC2\xB5V", "", kDbuvWord, kDbuvWord, true},
        {"empty", "Units=", "", U("dB\u00B5V (dB\u00B5V/m, dB\u00B5A, dB\u00B5A/m)"), kDbuvWord, true},
    };
    // The title set by the dBuV box's own handler, with two spaces, unlike the single space in the
    // file's default title.
    const QString dbuvTitle = U("dB\u00B5V  (dB\u00B5V/m, dB\u00B5A, dB\u00B5A/m)");
    for (const Case& c : cases) {
        for (LevelUnitBox before : {LevelUnitBox::Dbuv, LevelUnitBox::Dbm}) {
            SCOPED_TRACE(std::string(c.name) +
                         (before == LevelUnitBox::Dbm ? ", dBm ticked" : ", dBuV ticked"));
            Put("src/u.lim", "[General]\n" + c.units + "\n" + c.other + "\n[Data]\nFreq1=1\nLev1=2\n");
            TickLevelUnitBox(display, chart.LeftAxis(), before);
            // Cleared before each load, so the check below shows whether this load made the boxes
            // visible.
            display.UnitBoxesVisible = false;
            TableDocument table;
            ASSERT_TRUE(Load(table, 0, "src/u.lim"));
            // With another box ticked the dBuV box's own handler runs and its title wins.
            EXPECT_EQ(chart.LeftAxis().Title(), before == LevelUnitBox::Dbuv ? c.title : dbuvTitle);
            EXPECT_EQ(display.ChartUnitText, c.word);
            EXPECT_EQ(display.UnitBoxesVisible, c.boxesVisible);
            // After any of these loads, the dBuV box is the ticked one and the offset is 0.
            EXPECT_EQ(display.ChartUnitOffset, 0.0);
            EXPECT_TRUE(display.CheckBox29);
            EXPECT_FALSE(display.CheckBox30);
            EXPECT_FALSE(display.CheckBox31);
            // What a save writes back: the title, but never a replacement character.
            if (c.units.size() > 6 && !c.title.contains(QChar::ReplacementCharacter)) {
                EXPECT_EQ(table.Units, c.title);
            }
        }
    }
}

TEST_F(LimitFilesTest, ColourTextsAreNamesOrNumbersWithRedInTheLowestByte) {
    struct Case {
        QString text;
        QColor colour;
    };
    const Case cases[] = {
        {"clRed", Qt::red},
        {"clred", Qt::red},
        {"CLBLUE", Qt::blue},
        {"clMoneyGreen", QColor(0xC0, 0xDC, 0xC0)},
        {"clBtnFace", QColor(0xF0, 0xF0, 0xF0)},
        {"255", Qt::red},
        {"$FF0000", Qt::blue},
        {"0x00FF00", QColor(0, 255, 0)},
        {"-16777201", QColor(0xF0, 0xF0, 0xF0)},  // the system colour value of clBtnFace
        {"bogus", Qt::black},
        {"", Qt::black},
        {"12.5", Qt::black},
    };
    // Names are matched without regard to case. Numbers are decimal, $-hex or 0x-hex with red in
    // the lowest byte, so 255 is red and $FF0000 is blue. Text that fits neither form gives black.
    for (const Case& c : cases) EXPECT_EQ(ColourFromText(c.text), c.colour) << c.text.toStdString();

    struct Style {
        QString text;
        Qt::PenStyle style;
    };
    const Style styles[] = {
        {"psSolid", Qt::SolidLine},
        {"PSDASH", Qt::DashLine},
        {"psdot", Qt::DotLine},
        {"psDashDot", Qt::DashDotLine},
        {"psDashDotDot", Qt::DashDotDotLine},
        {"psClear", Qt::NoPen},
        {"psInsideFrame", Qt::SolidLine},
        {"dashed", Qt::SolidLine},
        {"", Qt::SolidLine},
    };
    // Style names are also matched without regard to case. psInsideFrame, unknown text and empty
    // text all give a solid line.
    for (const Style& s : styles) EXPECT_EQ(PenStyleFromName(s.text), s.style) << s.text.toStdString();
}

TEST_F(LimitFilesTest, OnlyBreakOneBreaksTheLineAfterItsPoint) {
    // Only the exact text "1" counts; "yes", "2" and an empty value add no break.
    for (const char* value : {"1", "yes", "2", ""}) {
        SCOPED_TRACE(value);
        Put("src/b.lim", QByteArray("[Data_Limit1]\nFreq1=1000\nLev1=1\nFreq2=2000\nLev2=2\nBreak2=") +
                             value + "\nFreq3=3000\nLev3=3\nFreq4=4000\nLev4=4\nBreak4=1\n");
        chart.Series(30).Clear();
        TableDocument table;
        ASSERT_TRUE(Load(table, 1, "src/b.lim"));
        // Break4=1 on the last point still adds a trailing null point at x 4.
        const QStringList expected = QString(value) == "1"
                                         ? QStringList{"1:1", "2:2", "2:-", "3:3", "4:4", "4:-"}
                                         : QStringList{"1:1", "2:2", "3:3", "4:4", "4:-"};
        EXPECT_EQ(Points(30), expected);
    }
}

TEST_F(LimitFilesTest, AFurtherLineStartsOnlyWithBothItsFirstKeys) {
    Put("src/f.lim",
        "[Data_Limit2]\nCaption=only a frequency\nFreq1=1000\n[Data_Limit4]\nCaption=C\nLev1=1\n");
    // Series 31 is limit 2 in mode 1, preset so that the check below can show the load leaves its
    // caption alone.
    display.SetExtraLimitCaption(31, "before");
    TableDocument table;
    ASSERT_TRUE(Load(table, 0, "src/f.lim"));
    // Data_Limit2, which has Freq1 but no Lev1, is kept with the default colour and style but no
    // points. Data_Limit4, which lacks Freq1, is not kept at all.
    EXPECT_EQ(Store(table), (QStringList{"Data_Limit2/Caption=only a frequency", "Data_Limit2/Color=clBlack",
                                         "Data_Limit2/Style=pssolid"}));
    // Reloaded in mode 1: neither section draws a point, sets a caption or shows marks.
    ASSERT_TRUE(Load(table, 1, "src/f.lim"));
    EXPECT_EQ(SeriesWithPoints(), 0);
    EXPECT_EQ(display.ExtraLimitCaption(31), "before");
    EXPECT_FALSE(chart.Series(31).Marks().Visible);
}

TEST_F(LimitFilesTest, APointThatIsNoNumberIsReportedAndSkippedAndLoadingGoesOn) {
    Put("src/bad.lim", CrLf("[Data]\nFreq1=150000\nLev1=66\nFreq2=30000000\nLev2=50\n"
                            "[Data_Limit1]\nCaption=A\nFreq1=1000000\nLev1=60\nFreq2=2000000\nLev2=abc\n"
                            "Freq3=3.0x0.000\nLev3=40\nFreq4=4000000\nLev4=5,5\nFreq5=5000000\nLev5=30\n"
                            "[Data_Limit2]\nCaption=B\nFreq1=1000000\nLev1=20\n"));
    TableDocument table;
    ASSERT_TRUE(Load(table, 2, "src/bad.lim"));
    EXPECT_EQ(Rows(table), (QStringList{"Freq1|150000|66", "Freq2|30000000|50"}));
    // Lev2=abc, Freq3 with an x among its digits and Lev4 with a comma are each skipped, and the
    // points around them remain. Reading then goes on into Data_Limit2 on series 51.
    EXPECT_EQ(Points(50), (QStringList{"1000:60", "5000:30"}));
    EXPECT_EQ(Points(51), QStringList{"1000:20"});
    // Each skipped point adds one line with code 255 that names the file, the section and the raw
    // key=value.
    EXPECT_EQ(
        Lines(),
        (QStringList{"0:Load lim file bad.lim",
                     "255:Error: not a number, limit line point skipped: bad.lim [Data_Limit1] Lev2=abc",
                     "255:Error: not a number, limit line point skipped: bad.lim [Data_Limit1] "
                     "Freq3=3.0x0.000",
                     "255:Error: not a number, limit line point skipped: bad.lim [Data_Limit1] Lev4=5,5"}));
    // The panel counts one error per skipped point.
    EXPECT_EQ(panel.MessageErrorCount(), 3);
}

TEST_F(LimitFilesTest, FurtherLineFrequenciesAreDrawnInWholeKilohertz) {
    Put("src/k.lim",
        "[Data_Limit1]\nFreq1=1.000.000\nLev1=1\nFreq2=500\nLev2=2\nFreq3=499\nLev3=3\n"
        "Freq4=1500\nLev4=-4.5E1\n");
    TableDocument table;
    ASSERT_TRUE(Load(table, 1, "src/k.lim"));
    // 1500 Hz is 1.5 kHz, which rounds up to 2, and -4.5E1 is read as -45.
    EXPECT_EQ(Points(30), (QStringList{"0:3", "1:2", "2:-45", "1000:1"}));
}

TEST_F(LimitFilesTest, SavingWritesTheMainLineUnitsAndTheKeptFurtherLines) {
    Put("src/class_b.lim", kLimit);
    TableDocument table;
    ASSERT_TRUE(Load(table, 0, "src/class_b.lim"));
    // The queued name answers the save box; the records below show that the box is offered the
    // loaded file's folder and name.
    boxes.QueueFileName(Path("src/copy.lim"));
    ASSERT_TRUE(SaveLimFile(table, env));
    EXPECT_EQ(boxes.Records().back().file.folder, Path("src"));
    EXPECT_EQ(boxes.Records().back().file.fileName, "class_b.lim");
    EXPECT_EQ(boxes.Records().back().file.filter, "lim|*.lim");
    EXPECT_EQ(boxes.Records().back().file.defaultExtension, "lim");
    // The written file uses CRLF line ends. Name takes the new file's name, Freq1 is written out
    // as 150000, and the kept further lines follow as stored.
    EXPECT_EQ(
        Get("src/copy.lim"),
        "[Application]\r\nSoftware=Halvek QN-X47-F28\r\nVersion=Release\r\nDate=2024-03-05 14:07:09\r\n\r\n"
        "[General]\r\nName=copy.lim\r\nLevel_Interplot_Mode=lin\r\nUnits=dBuV/m\r\n\r\n"
        "[Data]\r\nFreq1=150000\r\nLev1=66\r\nFreq2=500000\r\nLev2=56\r\nFreq3=30000000\r\nLev3=50\r\n\r\n"
        "[Data_Limit1]\r\nCaption=QP\r\nColor=clred\r\nStyle=PSDASH\r\nFreq1=1.000.000\r\nLev1=60\r\n"
        "Break1=0\r\nFreq2=500\r\nLev2=55.5\r\nBreak2=1\r\nFreq3=499\r\nLev3=50\r\nFreq4=2000000\r\n"
        "Lev4=40\r\n\r\n"
        "[Data_Limit3]\r\nCaption=dummy\r\nColor=clBlack\r\nStyle=pssolid\r\nFreq1=150000\r\nLev1=30\r\n");

    // Read back, the copy draws as the original does.
    TableDocument original;
    // Loads the original into the fixture's chart in mode 1, so the copy, drawn on its own chart,
    // can be compared series by series.
    ASSERT_TRUE(Load(original, 1, "src/class_b.lim"));
    ChartModel again;
    ChartDisplayState againDisplay;
    TableDocument copy;
    ASSERT_TRUE(LoadLimFile(copy, env, again, againDisplay, 1, Path("src/copy.lim"), QLatin1Char('n')));
    // Four points plus the null point from Break2.
    EXPECT_EQ(again.Series(30).Count(), 5);
    for (int n = 30; n <= 49; ++n) {
        EXPECT_EQ(again.Series(n).XValues(), chart.Series(n).XValues()) << n;
        EXPECT_EQ(again.Series(n).Count(), chart.Series(n).Count()) << n;
    }
    EXPECT_EQ(again.LeftAxis().Title(), "dBuV/m");
}

TEST_F(LimitFilesTest, UnitsOfACodePageFileAreWrittenBackAsTheyWereShown) {
    // The Note byte makes this a code-page file, while the units hold a UTF-8 µ.
    Put("src/ansi.lim", "[General]\nUnits=dB\xC2\xB5V/m\nNote=\xB0\n[Data]\nFreq1=1\nLev1=2\n");
    TableDocument table;
    ASSERT_TRUE(Load(table, 0, "src/ansi.lim"));
    boxes.QueueFileName(Path("src/utf8.lim"));
    ASSERT_TRUE(SaveLimFile(table, env));
    const IniFile written(Path("src/utf8.lim"));
    // The copy is written as UTF-8 whatever the encoding of the source.
    EXPECT_EQ(written.Encoding(), IniTextEncoding::Utf8);
    EXPECT_EQ(written.ReadString("General", "Units", ""), U("dB\u00B5V/m"));
}

// Saving writes the units as shown, except that a µ the display cannot decode (one code-page
// byte) is written as the µ it was, never as a replacement character.
TEST_F(LimitFilesTest, AMicroOfAnyEncodingSurvivesASave) {
    struct Case {
        const char* name;
        QByteArray general;  // the [General] lines
        QString written;
    };
    const Case cases[] = {
        {"micro as a code-page byte", "Units=dB\xB5V/m\n", U("dB\u00B5V/m")},
        {"micro as a code-page byte beside another",
         "Units=dB\xB5"
         "A\nNote=\xB0\n",
         U("dB\u00B5A")},
        {"micro in UTF-8", "Units=dB\xC2\xB5V/m\n", U("dB\u00B5V/m")},
        {"UTF-8 micro in a code-page file", "Units=dB\xC2\xB5V/m\nNote=\xB0\n", U("dB\u00B5V/m")},
        {"u form", "Units=dBuV/m\n", "dBuV/m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("src/in.lim", "[General]\n" + c.general + "[Data]\nFreq1=1\nLev1=2\n");
        TableDocument table;
        ASSERT_TRUE(Load(table, 0, "src/in.lim"));
        boxes.QueueFileName(Path("src/out.lim"));
        ASSERT_TRUE(SaveLimFile(table, env));
        // Each case reads the Units value back from the saved file.
        EXPECT_EQ(IniFile(Path("src/out.lim")).ReadString("General", "Units", ""), c.written);
    }
}

TEST_F(LimitFilesTest, TheFurtherLinesBelongToTheEditorsTableAlone) {
    Put("src/class_b.lim", kLimit);
    Put("src/other.lim", "[Data]\nFreq1=1\nLev1=2\n[Data_Limit1]\nCaption=project\nFreq1=1000\nLev1=1\n");
    TableDocument editor;
    ASSERT_TRUE(Load(editor, 0, "src/class_b.lim"));
    const QStringList kept = Store(editor);

    // A project's reads use tables of their own: the editor's table, path and lines stay.
    TableDocument project1, project2;
    ASSERT_TRUE(Load(project1, 1, "src/other.lim"));
    ASSERT_TRUE(Load(project2, 0, "src/other.lim"));
    EXPECT_EQ(Store(editor), kept);
    EXPECT_EQ(Rows(editor), kMainLine);
    EXPECT_EQ(editor.Edit3, Path("src/class_b.lim"));

    // Emptied with the table: a cleared table saves no further lines and no unit.
    editor.ClearEditorGrid();
    editor.SetCell(1, 1, "150000");
    editor.SetCell(2, 1, "40");
    boxes.QueueFileName(Path("src/new.lim"));
    ASSERT_TRUE(SaveLimFile(editor, env));
    const IniFile written(Path("src/new.lim"));
    EXPECT_EQ(written.ReadSections(), (QStringList{"Application", "General", "Data"}));
    EXPECT_FALSE(written.ValueExists("General", "Units"));
}

}  // namespace
}  // namespace quorvel
