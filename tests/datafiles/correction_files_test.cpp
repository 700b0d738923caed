/*
 * Exercises the cable, amp and antenna correction-file readers and writers against a TableDocument
 * grid, using the DataFileTest fixture's folder, message panel and scripted dialog boxes. Each
 * file is an INI file with General and Data sections, and Data holds Freq1/Lev1, Freq2/Lev2 and so
 * on. kKinds holds what differs per kind, so most tests loop over it and expect the same grid
 * results from all three. Readers are checked on line ends, encodings, key case, gaps, asked reads
 * and failing paths. Writers are checked on row reduction, the point count, the proposed folder,
 * whole-file replacement and reporting a failed write.
 */
#include "datafiles/table_files.h"

#include <functional>

#include "datafile_fixture.h"
#include "datafiles/segment_files.h"
#include "datafiles/table_file_io.h"
#include "platform/ini/ini_file.h"

namespace quorvel {
namespace {

using Reader = std::function<bool(TableDocument&, const DataFileEnv&, const QString&, QChar)>;
using Writer = std::function<bool(const TableDocument&, const DataFileEnv&)>;

// The per-kind expectations. Reader and writer share the signatures declared above, so one loop
// can drive all three kinds.
struct Kind {
    const char* name;
    Reader read;
    Writer write;
    // Only the cable reader names the file in its line; the amp and ant lines carry no name.
    QString loadLine;  // for a file "c.cac"
    // True for cable and amp: after a read, Row is the last row whose level was read. The ant
    // reader leaves Row at the frequency rows.
    bool levelMovesCell;
    QString folder;
    QString filter;
    QString extension;
    // Only the cable writer adds a "Saving cable file: N Points" line, so after an amp or ant save
    // Lines() is empty.
    bool countLine;
};

const Kind kKinds[] = {
    {"cable", LoadCableFile, SaveCableFile, "0:Load cable file c.cac", true, "src/comp/others", "cac|*.cac",
     "cac", true},
    {"amp", LoadAmpFile, SaveAmpFile, "0:Load amp file", true, "src/comp/amplifiers", "amp|*.amp", "amp",
     false},
    {"ant", LoadAntFile, SaveAntFile, "0:Load ant file", false, "src/comp/antennas", "ant|*.ant", "ant",
     false},
};

class CorrectionFilesTest : public DataFileTest {};

// The same nine files are read by all three readers at one path, so the kinds must agree on rows,
// the mode box, Edit3 and the load line.
TEST_F(CorrectionFilesTest, ReadersFillRowsCellsAndModeFromFilesOfEitherMaking) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool boxBefore;
        QStringList rows;
        bool boxAfter;
        int levelRows;  // rows whose level was read: the last is the cable and amp readers' current cell
    };
    // The key rules, traced. Dots in a frequency are dropped: "1.500.000" gives 1500000 and "12.5"
    // gives 125. Levels stay as text, as with "1,5". Freq4 is missing in the first case, so Freq5
    // is never read. Keys match in any case, but the mode value does not: lin checks CheckBox2,
    // log clears it, and LIN or a missing General section leaves it as it was.
    const Case cases[] = {
        {"Windows: CR LF, code page, dotted and decimal frequencies, a gap",
         CrLf("[Application]\nSoftware=Halvek "
              "QN-X47-F28\n\n[General]\nName=c.cac\nLevel_Interplot_Mode=lin\n\n"
              "[Data]\nFreq1=150.000\nLev1=1,5\nFreq2=1.500.000\nLev2=2\xB0\nFreq3=12.5\nLev3=3\nFreq5=5000\n"
              "Lev5=5\n"),
         false,
         {"Freq1|150000|1,5", QString::fromUtf8("Freq2|1500000|2\u00B0"), "Freq3|125|3"},
         true,
         3},
        {"LF, UTF-8, keys in other case, levels first",
         "[general]\nlevel_interplot_mode=log\n[DATA]\nLEV2=\xC2\xB5\nlev1=-1.5\nFREQ1=100\nfreq2=200\n",
         true,
         {"Freq1|100|-1.5", QString::fromUtf8("Freq2|200|\u00B5")},
         false,
         2},
        {"an empty value ends a run",
         "[Data]\nFreq1=100\nLev1=1\nFreq2=\nLev2=2\nFreq3=300\n",
         false,
         {"Freq1|100|1"},
         false,
         1},
        {"levels counted apart: three frequencies, two levels",
         "[Data]\nFreq1=1\nFreq2=2\nFreq3=3\nLev1=a\nLev2=b\n",
         false,
         {"Freq1|1|a", "Freq2|2|b", "Freq3|3|"},
         false,
         2},
        {"surplus levels have no row",
         "[Data]\nFreq1=1\nLev1=a\nLev2=b\nLev3=c\n",
         false,
         {"Freq1|1|a"},
         false,
         1},
        {"no Data section", "[General]\nLevel_Interplot_Mode=lin\n", false, {"||"}, true, 0},
        {"mode in other case keeps the box",
         "[General]\nLevel_Interplot_Mode=LIN\n[Data]\nFreq1=1\nLev1=2\n",
         false,
         {"Freq1|1|2"},
         false,
         1},
        {"no General section keeps the box", "[Data]\nFreq1=1\nLev1=2\n", true, {"Freq1|1|2"}, true, 1},
        {"quoted and padded values as the profile routines read them",
         "[Data]\nFreq1 = 1000 \nLev1=\" 2.5\"\n",
         false,
         {"Freq1|1000| 2.5"},
         false,
         1},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            Put("src/comp/c.cac", c.bytes);
            panel.ClearMessages();
            TableDocument table;
            table.CheckBox2 = c.boxBefore;
            const QString path = Path("src/comp/c.cac");
            // 'n' reads without asking; only a lower-case 'y' asks, as the next test shows.
            EXPECT_TRUE(kind.read(table, env, path, QLatin1Char('n')));
            EXPECT_EQ(Rows(table), c.rows);
            EXPECT_EQ(table.CheckBox2, c.boxAfter);
            EXPECT_EQ(table.Edit3, path);
            EXPECT_EQ(Lines(), QStringList{kind.loadLine});
            EXPECT_EQ(table.Col, 1);
            // A read that finds no frequency still leaves one empty row, as in the case with no
            // Data section, so Row is then 1.
            const int frequencyRows = c.rows.front().startsWith("Freq") ? c.rows.size() : 1;
            // Three frequencies and two levels give Row 2 for cable and amp but 3 for ant. With no
            // level read, every kind falls back to the frequency rows.
            EXPECT_EQ(table.Row, kind.levelMovesCell && c.levelRows > 0 ? c.levelRows : frequencyRows);
            EXPECT_FALSE(table.GridFocusRequested);
            // The colour grid is rebuilt to three columns, each as long as RowCount, so colours
            // stay in step with the rows read.
            EXPECT_EQ(table.Grid1Color.size(), 3u);
            for (const auto& column : table.Grid1Color) EXPECT_EQ(column.size(), size_t(table.RowCount()));
        }
    }
    // No read with 'n' opened any dialog, across all 27 kind and case pairs.
    EXPECT_TRUE(boxes.Records().isEmpty());
}

TEST_F(CorrectionFilesTest, AskedReadStopsOnlyAtAbortAndEmptiesTheGridFirst) {
    Put("src/comp/others/c.cac", "[Data]\nFreq1=1\nLev1=2\nFreq2=3\nLev2=4\n");
    const QString path = Path("src/comp/others/c.cac");
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TableDocument table;
        // Five rows and a red "old" cell let the test see that the grid is emptied before the
        // question, even when the read is then aborted.
        table.SetRowCount(5);
        table.SetCell(1, 4, "old");
        table.SetCellColour(1, 4, kCellRed);
        table.Edit3 = "before";
        panel.ClearMessages();
        boxes.ClearRecords();
        boxes.QueueAnswer(DialogButton::Abort);
        // Abort gives false. The grid is empty with RowCount 2, the top row and one blank data
        // row. Edit3 is untouched and no load line is written.
        EXPECT_FALSE(kind.read(table, env, path, QLatin1Char('y')));
        EXPECT_EQ(table.RowCount(), 2);
        EXPECT_EQ(Rows(table), QStringList{"||"});
        EXPECT_EQ(table.Edit3, "before");
        EXPECT_TRUE(Lines().isEmpty());
        ASSERT_EQ(boxes.Records().size(), 1);
        const DialogRecord& box = boxes.Records()[0];
        EXPECT_EQ(box.kind, DialogKind::Information);
        EXPECT_EQ(box.buttons, (QList<DialogButton>{DialogButton::Yes, DialogButton::Abort}));
        // The box text is the kind's catalogue entry, a colon and the path, so each kind asks with
        // its own wording.
        EXPECT_EQ(box.text, catalogue.Text(QString(kind.name) == "cable" ? 52
                                           : QString(kind.name) == "amp" ? 53
                                                                         : 55) +
                                ": " + path);

        // Any answer but Abort reads on, and an asked read takes the grid's focus.
        for (DialogButton answer : {DialogButton::Yes, DialogButton::None, DialogButton::No}) {
            // Yes, None and No all read the two points, so only Abort stops an asked read.
            boxes.QueueAnswer(answer);
            TableDocument t;
            EXPECT_TRUE(kind.read(t, env, path, QLatin1Char('y')));
            EXPECT_EQ(Rows(t), (QStringList{"Freq1|1|2", "Freq2|3|4"}));
            EXPECT_TRUE(t.GridFocusRequested);
        }
        // Only a lower-case y asks.
        boxes.ClearRecords();
        TableDocument upper;
        // An upper-case 'Y' reads without a box.
        EXPECT_TRUE(kind.read(upper, env, path, QLatin1Char('Y')));
        EXPECT_TRUE(boxes.Records().isEmpty());
    }
}

// A missing file, a folder and a drive-letter path that does not resolve here all give false. The
// grid is still emptied each time: the "x" at row 1 is gone.
TEST_F(CorrectionFilesTest, MissingFileGivesFalseWithoutAMessage) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        TableDocument table;
        table.SetCell(1, 1, "x");
        EXPECT_FALSE(kind.read(table, env, Path("src/none.cac"), QLatin1Char('n')));
        EXPECT_FALSE(kind.read(table, env, Path("src/comp"), QLatin1Char('n')));  // a folder
        EXPECT_FALSE(kind.read(table, env, "C:\\quorvel\\src\\c.cac", QLatin1Char('n')));
        EXPECT_EQ(Rows(table), QStringList{"||"});
    }
    // Failing reads write no line and open no box.
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(boxes.Records().isEmpty());
}

// A relative path with backslashes and other letter case finds Cable1.cac. Edit3 keeps the path as
// typed, and the load line names the file as typed too.
TEST_F(CorrectionFilesTest, PathsMayBeRelativeWithBackslashesAndAnotherCase) {
    Put("src/comp/others/Cable1.cac", "[Data]\nFreq1=150000\nLev1=0.5\n");
    TableDocument table;
    EXPECT_TRUE(LoadCableFile(table, env, "src\\COMP\\others\\CABLE1.CAC", QLatin1Char('n')));
    EXPECT_EQ(Rows(table), QStringList{"Freq1|150000|0.5"});
    EXPECT_EQ(table.Edit3, "src\\COMP\\others\\CABLE1.CAC");
    EXPECT_EQ(Lines(), QStringList{"0:Load cable file CABLE1.CAC"});
}

// A cancel flag left set from earlier is cleared when the read starts, so both points load.
// RowCount 3 is the top row plus two data rows.
TEST_F(CorrectionFilesTest, ACancelLeftFromEarlierDoesNotShortenARead) {
    Put("src/c.cac", "[Data]\nFreq1=1\nLev1=2\nFreq2=3\nLev2=4\n");
    for (const Kind& kind : kKinds) {
        TableDocument table;
        table.ImportCancelRequested = true;
        EXPECT_TRUE(kind.read(table, env, Path("src/c.cac"), QLatin1Char('n')));
        EXPECT_EQ(table.RowCount(), 3) << kind.name;
        EXPECT_FALSE(table.ImportCancelRequested);
    }
}

// A grid of `filled` rows (frequency 1000 * row, level "L" + row) in `rows` grid rows.
TableDocument Filled(int filled, int rows, int gapRow = 0) {
    TableDocument t;
    // rows counts the top row, so filled + 1 holds all the data and any more leave empty rows
    // below.
    t.SetRowCount(rows);
    for (int r = 1; r <= filled; ++r) {
        // A gapRow of 0 never matches, because data rows start at 1.
        if (r == gapRow) continue;
        t.SetCell(1, r, QString::number(1000 * r));
        t.SetCell(2, r, "L" + QString::number(r));
    }
    return t;
}

// The rows a written file holds, read back by frequency (1000 * row), in key order.
QList<int> WrittenRows(const QString& path) {
    IniFile ini(path);
    QList<int> rows;
    // Follows Freq1, Freq2 and on until the first missing key, as a reader would, so keys after a
    // hole are not counted.
    for (int k = 1; ini.ValueExists("Data", "Freq" + QString::number(k)); ++k) {
        // Dividing the frequency by 1000 maps a written point back to its grid row; the next line
        // checks that the level came from the same row.
        const int row = ini.ReadString("Data", "Freq" + QString::number(k), "").toInt() / 1000;
        EXPECT_EQ(ini.ReadString("Data", "Lev" + QString::number(k), ""), "L" + QString::number(row));
        rows << row;
    }
    return rows;
}

TEST_F(CorrectionFilesTest, ReductionWritesEveryNthRowAndTheLastOne) {
    struct Case {
        const char* name;
        int filled, rows, gap;
        bool reduction;
        int step;
        QList<int> written;
    };
    // Step 3 on ten rows gives 1, 4, 7, 10, where 10 is both a step row and the last. Eleven rows
    // add 11 as the last. A step of 5000 acts as 1000, so only 1 and 10 are written. A gap ends
    // the table: with the gap at 6, rows 1 to 5 remain, and step 3 gives 1, 4 and the closing last
    // row 5.
    const Case cases[] = {
        {"n 3, ten rows", 10, 11, 0, true, 3, {1, 4, 7, 10}},
        {"n 3, eleven rows: the last follows", 11, 12, 0, true, 3, {1, 4, 7, 10, 11}},
        {"n 1000, ten rows", 10, 11, 0, true, 1000, {1, 10}},
        {"off, ten rows then an empty one", 10, 12, 0, false, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"off: the step box is not used", 10, 11, 0, false, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"off, a gap at row 5 ends the table", 10, 11, 5, false, 1, {1, 2, 3, 4}},
        {"n 3, a gap at row 5 ends the table too", 10, 11, 5, true, 3, {1, 4}},
        {"n 3, a gap at row 6: the last row before it closes", 10, 11, 6, true, 3, {1, 4, 5}},
        {"a step past 1000 counts as 1000", 10, 11, 0, true, 5000, {1, 10}},
        {"one row", 1, 2, 0, true, 3, {1}},
        {"empty grid", 0, 2, 0, true, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDocument t = Filled(c.filled, c.rows, c.gap);
        t.CheckBox1 = c.reduction;
        t.SpinEdit1 = c.step;
        if (c.gap != 0) boxes.QueueAnswer(DialogButton::Yes);  // save the rows before the gap
        boxes.QueueFileName(Path("src/comp/others/r.cac"));
        ASSERT_TRUE(SaveCableFile(t, env));
        EXPECT_EQ(WrittenRows(Path("src/comp/others/r.cac")), c.written);
        // The Data section is written only when there is at least one point, so an empty grid
        // leaves none.
        EXPECT_EQ(IniFile(Path("src/comp/others/r.cac")).SectionExists("Data"), !c.written.isEmpty());
    }
}

// The count is of the points written, which a reader reads back.
TEST_F(CorrectionFilesTest, CableCountLineCountsThePointsWritten) {
    struct Case {
        int filled, rows;
        bool reduction;
        int step;
        QString line;
    };
    // With reduction on, the count is (last - 1) / step + 1 step rows, plus the last row if no
    // step lands on it. For 100 rows at step 3, (100 - 1) / 3 + 1 = 34.
    const Case cases[] = {
        {100, 101, true, 3, "0:Saving cable file: 34 Points"},  // rows 1, 4, ... 100
        {100, 101, false, 3, "0:Saving cable file: 100 Points"},
        {1, 2, false, 1, "0:Saving cable file: 1 Points"},
        {0, 2, false, 1, "0:Saving cable file: 0 Points"},     // an empty table
        {5, 6, true, 2, "0:Saving cable file: 3 Points"},      // rows 1, 3, 5
        {11, 12, true, 3, "0:Saving cable file: 5 Points"},    // rows 1, 4, 7, 10 and the last, 11
        {10, 20, false, 1, "0:Saving cable file: 10 Points"},  // empty rows below are no points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TableDocument t = Filled(c.filled, c.rows);
        t.CheckBox1 = c.reduction;
        t.SpinEdit1 = c.step;
        panel.ClearMessages();
        boxes.QueueFileName(Path("src/comp/others/count.cac"));
        ASSERT_TRUE(SaveCableFile(t, env));
        EXPECT_EQ(Lines(), QStringList{c.line});
        // The fourth word of the line, the count, must equal the points read back from the file.
        EXPECT_EQ(WrittenRows(Path("src/comp/others/count.cac")).size(), c.line.section(' ', 3, 3).toInt());
    }
}

TEST_F(CorrectionFilesTest, WritersProposeTheTablesPathOrTheirFolderAndWriteTheCommonLayout) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        boxes.ClearRecords();
        panel.ClearMessages();
        TableDocument t = Filled(2, 3);
        t.CheckBox2 = true;
        // The user picks a new file in the kind's default folder.
        const QString chosen = Path(kind.folder + "/new." + kind.extension);
        boxes.QueueFileName(chosen);
        ASSERT_TRUE(kind.write(t, env));
        ASSERT_EQ(boxes.Records().size(), 1);
        // An empty Edit3 makes the dialog open in the kind's default folder with no proposed name,
        // using the kind's filter and extension and asking before overwriting.
        const FileDialogRequest& request = boxes.Records()[0].file;
        EXPECT_EQ(boxes.Records()[0].type, DialogRecord::Type::SaveFile);
        EXPECT_EQ(request.title, "Save file");
        EXPECT_EQ(request.folder, Path(kind.folder));
        EXPECT_EQ(request.fileName, "");
        EXPECT_EQ(request.filter, kind.filter);
        EXPECT_EQ(request.defaultExtension, kind.extension);
        EXPECT_EQ(request.filterIndex, 1);
        EXPECT_TRUE(request.overwritePrompt);
        EXPECT_EQ(Lines().size(), kind.countLine ? 1 : 0);
        // Every kind writes the same layout with CR LF endings: Application, then General with the
        // chosen file's name and "lin" because CheckBox2 is checked, then the Data pairs in row
        // order.
        EXPECT_EQ(
            Get(kind.folder + "/new." + kind.extension),
            "[Application]\r\nSoftware=Halvek QN-X47-F28\r\nVersion=Release\r\nDate=2024-03-05 14:07:09\r\n"
            "\r\n[General]\r\nName=new." +
                QByteArray(kind.extension.toLatin1()) +
                "\r\nLevel_Interplot_Mode=lin\r\n"
                "\r\n[Data]\r\nFreq1=1000\r\nLev1=L1\r\nFreq2=2000\r\nLev2=L2\r\n");
        // The writer changes neither the table nor its boxes.
        EXPECT_EQ(t.Edit3, "");
        // Rows built with SetCell have an empty first column, unlike rows from a read, which carry
        // "FreqN" there.
        EXPECT_EQ(Rows(t), (QStringList{"|1000|L1", "|2000|L2"}));

        // Saving again proposes the table's own file when Edit3 names it.
        t.Edit3 = chosen;
        // A cancelled dialog writes nothing. With Edit3 naming the table's own file, the dialog
        // proposes that file's folder and name.
        boxes.QueueFileName(std::nullopt);
        EXPECT_FALSE(kind.write(t, env));  // cancelled: nothing written
        EXPECT_EQ(boxes.Records().back().file.folder, Path(kind.folder));
        EXPECT_EQ(boxes.Records().back().file.fileName, "new." + kind.extension);
    }
}

// The old file has an extra key, an extra section and three points. One saved point must leave
// none of them behind.
TEST_F(CorrectionFilesTest, ASaveReplacesTheWholeFileAtOnce) {
    Put("src/comp/others/old.cac",
        CrLf("[General]\nName=old.cac\nExtra=kept?\n[Data]\nFreq1=1\nLev1=1\nFreq2=2\n"
             "Lev2=2\nFreq3=3\nLev3=3\n[Other]\nA=1\n"));
    TableDocument t = Filled(1, 2);
    t.Edit3 = Path("src/comp/others/old.cac");
    boxes.QueueFileName(Path("src/comp/others/old.cac"));
    ASSERT_TRUE(SaveCableFile(t, env));
    const IniFile ini(Path("src/comp/others/old.cac"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Application", "General", "Data"}));
    EXPECT_EQ(ini.ReadSection("General"), (QStringList{"Name", "Level_Interplot_Mode"}));
    EXPECT_EQ(ini.ReadSection("Data"), (QStringList{"Freq1", "Lev1"}));
    // CheckBox2 is left unchecked in this table, so the mode is written as "log".
    EXPECT_EQ(ini.ReadString("General", "Level_Interplot_Mode", ""), "log");
}

// A table read from a file is edited, grown, saved and emptied as any other: its rows are made
// when read, and a cell written or a row added turns them into texts.
TEST_F(CorrectionFilesTest, ATableReadFromAFileIsEditedAndSavedAsAnyOther) {
    // "1.000" is read as 1000, and Freq3 has no level, so row 3 starts with an empty level cell.
    Put("src/comp/others/c.cac", "[Data]\nFreq1=1.000\nLev1=1\nFreq2=2000\nLev2=2\nFreq3=3000\n");
    TableDocument t;
    ASSERT_TRUE(LoadCableFile(t, env, Path("src/comp/others/c.cac"), 'n'));
    ASSERT_EQ(Rows(t), (QStringList{"Freq1|1000|1", "Freq2|2000|2", "Freq3|3000|"}));
    EXPECT_EQ(t.Row, 2);  // the cable reader's level run moves the current cell
    // Filling the missing level completes row 3, and the red colour on row 2 leaves its text as it
    // was.
    t.SetCell(2, 3, "3");
    t.SetCellColour(1, 2, kCellRed);
    EXPECT_EQ(Rows(t), (QStringList{"Freq1|1000|1", "Freq2|2000|2", "Freq3|3000|3"}));
    EXPECT_EQ(t.CellColour(1, 2), kCellRed);
    t.AddRow();
    t.SetCell(1, 4, "4000");
    t.SetCell(2, 4, "4");
    boxes.QueueFileName(Path("src/comp/others/d.cac"));
    ASSERT_TRUE(SaveCableFile(t, env));
    const IniFile saved(Path("src/comp/others/d.cac"));
    const QList<QPair<QString, QString>> written{{"Freq1", "1000"}, {"Lev1", "1"},     {"Freq2", "2000"},
                                                 {"Lev2", "2"},     {"Freq3", "3000"}, {"Lev3", "3"},
                                                 {"Freq4", "4000"}, {"Lev4", "4"}};
    // All four pairs are saved in row order, including the level typed into row 3 and the added
    // row 4.
    EXPECT_EQ(saved.ReadSectionValues("Data"), written);
    ASSERT_TRUE(LoadCableFile(t, env, Path("src/comp/others/c.cac"), 'n'));
    // Emptying a read grid leaves a single data row whose first column keeps its "Freq1" label.
    t.ClearEditorGrid();
    EXPECT_EQ(Rows(t), QStringList{"Freq1||"});
}

TEST_F(CorrectionFilesTest, AStaleNameFieldFallsBackToTheDefaultFolderWithTheDialog) {
    TableDocument t = Filled(1, 2);
    // A file deleted from a folder that still exists, a file in a folder that is gone, and a
    // drive-letter path all fall back to the default cable folder with no name.
    for (const QString& stale : {Path("src/comp/others/deleted.cac"), Path("src/gone/deleted.cac"),
                                 QString("C:\\Quorvel\\src\\comp\\others\\c.cac")}) {
        SCOPED_TRACE(stale.toStdString());
        t.Edit3 = stale;
        boxes.QueueFileName(std::nullopt);
        EXPECT_FALSE(SaveCableFile(t, env));
        ASSERT_FALSE(boxes.Records().isEmpty());
        EXPECT_EQ(boxes.Records().back().file.folder, Path("src/comp/others"));
        EXPECT_EQ(boxes.Records().back().file.fileName, "");
    }
    // Edit3 naming a folder proposes that folder without a name.
    t.Edit3 = Path("src/comp");
    boxes.QueueFileName(std::nullopt);
    SaveCableFile(t, env);
    EXPECT_EQ(boxes.Records().back().file.folder, Path("src/comp"));
    // A default folder that is not there: the dialog opens in the nearest folder above it.
    boxes.ClearRecords();
    t.Edit3.clear();
    // With the antenna folder removed, the dialog opens in its nearest existing parent, and saving
    // there still works.
    QDir(Path("src/comp/antennas")).removeRecursively();
    boxes.QueueFileName(Path("src/comp/new.ant"));
    EXPECT_TRUE(SaveAntFile(t, env));
    ASSERT_EQ(boxes.Records().size(), 1);
    EXPECT_EQ(boxes.Records().back().file.folder, Path("src/comp"));
    EXPECT_NE(Get("src/comp/new.ant"), "<missing>");
    // With all of src gone, the nearest existing folder is the fixture's own root.
    QDir(Path("src")).removeRecursively();
    boxes.QueueFileName(std::nullopt);
    EXPECT_FALSE(SaveAntFile(t, env));
    EXPECT_EQ(boxes.Records().back().file.folder, QDir::cleanPath(dir.path()));
}

// Without any folder to start in, nothing is saved, and a red line says so.
TEST_F(CorrectionFilesTest, NoFolderToSaveInIsReported) {
    TableDocument t = Filled(1, 2);
    // With no data folder set there is no start folder at all. The segment writer then opens no
    // dialog and only writes the red line.
    env.DataFileFolder.clear();
    panel.ClearMessages();
    EXPECT_FALSE(SaveSegFile(t, env));
    EXPECT_TRUE(boxes.Records().isEmpty());
    EXPECT_EQ(Lines(), QStringList{"255:Error: file not saved: "});
}

TEST_F(CorrectionFilesTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    // A name the file system takes, but too long for the temporary file beside it.
    const QString longName = QString(246, QLatin1Char('c')) + ".cac";
    // The file already on disk, which a failed save must leave byte for byte as it was.
    const QByteArray old = CrLf("[Data]\nFreq1=1\nLev1=old\n");
    Put("src/comp/others/" + longName, old);
    TableDocument t = Filled(3, 4);
    boxes.QueueFileName(Path("src/comp/others/" + longName));
    EXPECT_FALSE(SaveCableFile(t, env));
    // The save writes its temporary file first, so the failure leaves the old bytes in place.
    EXPECT_EQ(Get("src/comp/others/" + longName), old);
    ASSERT_EQ(panel.Lines().size(), 2);  // the count line, then the failure
    EXPECT_EQ(panel.Line(1).colour, kMessageRed);
    EXPECT_TRUE(panel.Line(1).text.startsWith("Error: file not saved, the old file is kept: "))
        << panel.Line(1).text.toStdString();
    EXPECT_TRUE(panel.Line(1).text.contains(longName));

    // A folder where the file should be.
    QDir().mkpath(Path("src/comp/others/folder.cac"));
    panel.ClearMessages();
    boxes.QueueFileName(Path("src/comp/others/folder.cac"));
    EXPECT_FALSE(SaveAmpFile(t, env));
    ASSERT_EQ(panel.Lines().size(), 1);
    EXPECT_EQ(panel.Line(0).colour, kMessageRed);
    EXPECT_TRUE(QFileInfo(Path("src/comp/others/folder.cac")).isDir());
}

// The date uses a fixed year-month-day and hours:minutes:seconds form. The time is left out only
// at exactly 00:00:00, so one second past midnight shows it again.
TEST(SaveDate, LocalDateAndTimeInAFixedFormWithoutTheTimeAtMidnight) {
    EXPECT_EQ(SaveDateText(QDateTime(QDate(2024, 12, 1), QTime(9, 5, 3))), "2024-12-01 09:05:03");
    EXPECT_EQ(SaveDateText(QDateTime(QDate(2024, 12, 1), QTime(0, 0, 0))), "2024-12-01");
    EXPECT_EQ(SaveDateText(QDateTime(QDate(2024, 12, 1), QTime(0, 0, 1))), "2024-12-01 00:00:01");
}

}  // namespace
}  // namespace quorvel
