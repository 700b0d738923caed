/*
 * Tests how lsc tables are read and written, together with their [Option I2E] length and distance
 * values. LoadLscFile fills the table's rows, the numbers I2ELength and I2EDistance and their text
 * boxes Edit6 and Edit7, and it logs each value. It reports a value that is not a number and reads
 * it as 0. SaveLscFile writes the boxes back as numbers, or as none when they cannot be read. Each
 * table holds its own values, so loads into separate tables do not affect each other.
 */
#include "datafiles/lsc_files.h"

#include "core/decimal_separator.h"
#include "datafile_fixture.h"
#include "platform/ini/ini_file.h"

namespace quorvel {
namespace {

class LscFilesTest : public DataFileTest {};

// Each case checks the two numbers, the two boxes, the log lines and any error boxes after one
// load.
TEST_F(LscFilesTest, ReadsTheI2EValuesWithTheTable) {
    struct Case {
        const char* name;
        QByteArray section;  // the [Option I2E] lines
        double length, distance;
        QString box6, box7;
        QStringList lines;
        QStringList errorBoxes;
    };
    // A missing or empty value, the lowercase word none, and a zero all read as 0 with the box
    // showing "none". A comma, letters or "None" in other case count as errors. Section and key
    // names are matched without regard to case.
    const Case cases[] = {
        {"length and distance",
         "[Option I2E]\nLength=2.5\nDistance=3\n",
         2.5,
         3,
         "2.5",
         "3",
         {"0:Load lsc file", "0:-I2E length 2.5m", "0:-I2E distance 3m"},
         {}},
        {"no section",
         "",
         0,
         0,
         "none",
         "none",
         {"0:Load lsc file", "0:-I2E length 0m", "0:-I2E distance 0m"},
         {}},
        {"none and a zero that is written out",
         "[Option I2E]\nLength=none\nDistance=0.0\n",
         0,
         0,
         "none",
         "none",
         {"0:Load lsc file", "0:-I2E length 0m", "0:-I2E distance 0m"},
         {}},
        {"empty values and an exponent",
         "[option i2e]\nlength=\nDISTANCE=1.5E1\n",
         0,
         15,
         "none",
         "15",
         {"0:Load lsc file", "0:-I2E length 0m", "0:-I2E distance 15m"},
         {}},
        {"a comma in the length",
         "[Option I2E]\nLength=2,5\nDistance=0.5\n",
         0,
         0.5,
         "none",
         "0.5",
         {"0:Load lsc file", "255:I2E length error in lsc file:", "0:-I2E length 0m", "0:-I2E distance 0.5m"},
         {"I2E length error in lsc file:2,5"}},
        {"letters in the distance",
         "[Option I2E]\nLength=1\nDistance=abc\n",
         1,
         0,
         "1",
         "none",
         {"0:Load lsc file", "0:-I2E length 1m", "255:I2E distance error in lsc file:", "0:-I2E distance 0m"},
         {"I2E distance error in lsc file: abc"}},
        {"None in other case is no number",
         "[Option I2E]\nLength=None\n",
         0,
         0,
         "none",
         "none",
         {"0:Load lsc file", "255:I2E length error in lsc file:", "0:-I2E length 0m", "0:-I2E distance 0m"},
         {"I2E length error in lsc file:None"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("src/comp/lisn/l.lsc", "[General]\nName=l.lsc\nLevel_Interplot_Mode=lin\n" + c.section +
                                       "[Data]\nFreq1=150.000\nLev1=10\nFreq2=30000000\nLev2=0.5\nLev3=9\n");
        // Cleared so that each case sees only its own log lines and boxes.
        panel.ClearMessages();
        boxes.ClearRecords();
        // Set to a comma on purpose: after the load it must be a dot again, as checked at the end
        // of the loop.
        SetDecimalSeparator(QLatin1Char(','));
        TableDocument table;
        // Preset to 7 so that a value of 0 shows that the load wrote it.
        table.I2ELength = 7;
        table.I2EDistance = 7;
        ASSERT_TRUE(LoadLscFile(table, env, Path("src/comp/lisn/l.lsc"), QLatin1Char('n')));
        EXPECT_EQ(table.I2ELength, c.length);
        EXPECT_EQ(table.I2EDistance, c.distance);
        EXPECT_EQ(table.Edit6, c.box6);
        EXPECT_EQ(table.Edit7, c.box7);
        EXPECT_EQ(Lines(), c.lines);
        QStringList errorBoxes;
        for (const DialogRecord& r : boxes.Records()) {
            EXPECT_EQ(r.kind, DialogKind::Error);
            EXPECT_EQ(r.buttons, QList<DialogButton>{DialogButton::Ok});
            errorBoxes << r.text;
        }
        EXPECT_EQ(errorBoxes, c.errorBoxes);
        // The table is read whatever the values held; the level run stops at the last row.
        EXPECT_EQ(Rows(table), (QStringList{"Freq1|150000|10", "Freq2|30000000|0.5"}));
        EXPECT_TRUE(table.CheckBox2);
        EXPECT_EQ(DecimalSeparator(), QLatin1Char('.'));
    }
}

TEST_F(LscFilesTest, AbortOrNoFileLeavesTheValuesAndBoxes) {
    Put("src/comp/lisn/l.lsc", "[Option I2E]\nLength=2\nDistance=3\n");
    TableDocument table;
    table.I2ELength = 1;
    table.I2EDistance = 4;
    table.Edit6 = "1";
    table.Edit7 = "4";
    boxes.QueueAnswer(DialogButton::Abort);
    // An Abort answer and a missing file both leave the numbers, the boxes and the log untouched.
    EXPECT_FALSE(LoadLscFile(table, env, Path("src/comp/lisn/l.lsc"), QLatin1Char('y')));
    EXPECT_FALSE(LoadLscFile(table, env, Path("src/comp/lisn/none.lsc"), QLatin1Char('n')));
    EXPECT_EQ(table.I2ELength, 1);
    EXPECT_EQ(table.I2EDistance, 4);
    EXPECT_EQ(table.Edit6, "1");
    EXPECT_EQ(table.Edit7, "4");
    EXPECT_EQ(boxes.Records()[0].text, "Load lsc file: " + Path("src/comp/lisn/l.lsc"));
    EXPECT_TRUE(Lines().isEmpty());
}

// The probe file has no [Option I2E] section, so its table reads 0 while the project's table keeps
// 2 and 3.
TEST_F(LscFilesTest, AProbeTableReadElsewhereLeavesTheProjectsValues) {
    Put("src/comp/lisn/lisn.lsc", "[Option I2E]\nLength=2\nDistance=3\n[Data]\nFreq1=150000\nLev1=1\n");
    Put("src/comp/current probes/probe.lsc", "[Data]\nFreq1=150000\nLev1=20\n");
    TableDocument project;  // the project's LISN row
    ASSERT_TRUE(LoadLscFile(project, env, Path("src/comp/lisn/lisn.lsc"), QLatin1Char('n')));
    TableDocument immunity;  // the immunity window's probe row
    ASSERT_TRUE(LoadLscFile(immunity, env, Path("src/comp/current probes/probe.lsc"), QLatin1Char('n')));
    EXPECT_EQ(project.I2ELength, 2);
    EXPECT_EQ(project.I2EDistance, 3);
    EXPECT_EQ(immunity.I2ELength, 0);
    EXPECT_EQ(immunity.I2EDistance, 0);
}

TEST_F(LscFilesTest, SavesTheBoxesAsNumbersOrNone) {
    struct Case {
        QString box6, box7;
        QString length, distance;
        QString box6After, box7After;
    };
    // Commas are accepted, and the box is rewritten with a dot. A trailing space gives none while
    // a leading space still parses. 1e3 is written as 1000, and large values are written without
    // an exponent. Empty text or letters give none, and those boxes keep their text.
    const Case cases[] = {
        {"2,5", "0,5", "2.5", "0.5", "2.5", "0.5"},
        {"none", "", "none", "none", "none", ""},
        {"2.5 ", " 2.5", "none", "2.5", "2.5 ", " 2.5"},
        {"0", "1e3", "0", "1000", "0", "1e3"},
        {"-1.25", "abc", "-1.25", "none", "-1.25", "abc"},
        {"0.1", "123456789012.5", "0.1", "123456789012.5", "0.1", "123456789012.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box6.toStdString() + " / " + c.box7.toStdString());
        TableDocument table;
        table.Edit6 = c.box6;
        table.Edit7 = c.box7;
        table.SetCell(1, 1, "150000");
        table.SetCell(2, 1, "12");
        boxes.QueueFileName(Path("src/comp/lisn/s.lsc"));
        ASSERT_TRUE(SaveLscFile(table, env));
        const IniFile ini(Path("src/comp/lisn/s.lsc"));
        EXPECT_EQ(ini.ReadString("Option I2E", "Length", "?"), c.length);
        EXPECT_EQ(ini.ReadString("Option I2E", "Distance", "?"), c.distance);
        EXPECT_EQ(table.Edit6, c.box6After);
        EXPECT_EQ(table.Edit7, c.box7After);
    }
    // The save box opens in the folder and with the filter for lsc files.
    EXPECT_EQ(boxes.Records()[0].file.folder, Path("src/comp/lisn"));
    EXPECT_EQ(boxes.Records()[0].file.filter, "lsc|*.lsc");
    EXPECT_EQ(boxes.Records()[0].file.defaultExtension, "lsc");
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(LscFilesTest, FileLayoutAndAnEmptyTable) {
    TableDocument table;
    table.Edit6 = "2.5";
    table.Edit7 = "3";
    for (int r = 1; r <= 3; ++r) {
        table.AddRow();
        table.SetCell(1, r, QString::number(r * 100000));
        table.SetCell(2, r, QString::number(r));
    }
    // With this box ticked the file is expected to say log interpolation, and no Reduction key
    // appears.
    table.CheckBox1 = true;  // no Reduction for these tables
    table.SpinEdit1 = 2;
    boxes.QueueFileName(Path("src/comp/lisn/full.lsc"));
    ASSERT_TRUE(SaveLscFile(table, env));
    EXPECT_EQ(
        Get("src/comp/lisn/full.lsc"),
        "[Application]\r\nSoftware=Halvek QN-X47-F28\r\nVersion=Release\r\nDate=2024-03-05 14:07:09\r\n\r\n"
        "[General]\r\nName=full.lsc\r\nLevel_Interplot_Mode=log\r\n\r\n"
        "[Option I2E]\r\nLength=2.5\r\nDistance=3\r\n\r\n"
        "[Data]\r\nFreq1=100000\r\nLev1=1\r\nFreq2=200000\r\nLev2=2\r\nFreq3=300000\r\nLev3=3\r\n");

    TableDocument empty;
    boxes.QueueFileName(Path("src/comp/lisn/empty.lsc"));
    ASSERT_TRUE(SaveLscFile(empty, env));
    // An empty table writes no [Data] section, but it still writes [Option I2E].
    EXPECT_EQ(IniFile(Path("src/comp/lisn/empty.lsc")).ReadSections(),
              (QStringList{"Application", "General", "Option I2E"}));
}

}  // namespace
}  // namespace quorvel
