// The editor's rules without its window: the number checks and Verify&Show's marks, the frequency
// texts a save refuses, the kind set-ups, the chart's series states around an editing session,
// the file list and the pick lists.
#include <QDir>

#include "datafile_fixture.h"
#include "datafiles/editor_checks.h"
#include "datafiles/editor_state.h"
#include "platform/chart/chart_model.h"

namespace quorvel {
namespace {

// An accepted text has an optional sign, digits with at most one dot (".5" and "5." both pass),
// and an optional E exponent with its own sign. Leading blanks pass but a trailing blank fails,
// and so do commas, hex and an exponent beyond double's range. "150.000" reads as 150.
TEST(EditorDecimal, Syntax) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"150000", 150000},
        {"150.000", 150},
        {"  12", 12},
        {"+3", 3},
        {"-20.5", -20.5},
        {".5", 0.5},
        {"5.", 5},
        {"1E6", 1e6},
        {"1e-3", 1e-3},
        {"2.5E+2", 250},
        {"", std::nullopt},
        {"150,000", std::nullopt},
        {"12 ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"1E", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e999", std::nullopt},
        {"0x10", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEditorDecimal(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Dots are stripped from the cleaned text before it is read, so "-20.5" reads as -205 and "1.000"
// as 1000. A comma stays in the text and fails. So do a value past int range such as 3000000000, a
// trailing blank, and a lone dot, which cleans to an empty text.
TEST(EditorDecimal, LevelEditsReadWholeNumbersWithoutDots) {
    struct Case {
        const char* text;
        const char* cleaned;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"-20.5", "-205", -205},          {"120", "120", 120},     {" 7", " 7", 7},
        {"-20,5", "-20,5", std::nullopt}, {"1.000", "1000", 1000}, {"3000000000", "3000000000", std::nullopt},
        {"$10", "$10", std::nullopt},     {".", "", std::nullopt}, {"7 ", "7 ", std::nullopt},
    };
    for (const Case& c : cases) {
        const LevelEditValue v = ParseLevelEdit(QString::fromLatin1(c.text));
        EXPECT_EQ(v.cleaned, c.cleaned) << c.text;
        EXPECT_EQ(v.value, c.value) << c.text;
    }
}

// A dot followed by exactly three digits reads as a thousands group, so "9.000" and "1.000.000"
// count as whole numbers. "1.00", "1.0000", ".500" with no digits before it, "150.000.5" and
// "1.5E6" count as having decimal points. Texts without dots, empty texts and non-numbers are
// false.
TEST(EditorDecimal, FrequenciesWithADecimalPoint) {
    for (const char* grouped : {"150.000", "1.000.000", "150000", "9.000", "1E6", "", "abc"})
        EXPECT_FALSE(HasDecimalPointFrequency(QString::fromLatin1(grouped))) << grouped;
    for (const char* decimal : {"12.5", "1.5E6", "150000.5", "1.00", "1.0000", ".500", "150.000.5"})
        EXPECT_TRUE(HasDecimalPointFrequency(QString::fromLatin1(decimal))) << decimal;
}

// A frequency with thousands dots turns both of its row's cells green. A missing frequency, a
// comma or a decimal point makes the frequency red and its level black. With a whole frequency, an
// empty level or a comma level is red. An empty row is black in both cells.
TEST(MarkGridNumbers, MarksEveryFrequencyAndLevelCell) {
    struct Case {
        const char* freq;
        const char* level;
        int freqColour;
        int levelColour;
    };
    const Case cases[] = {
        {"150.000", "40", kCellGreen, kCellGreen}, {"1,5E6", "40", kCellRed, kCellBlack},
        {"", "40", kCellRed, kCellBlack},          {"9000", "", kCellBlack, kCellRed},
        {"", "", kCellBlack, kCellBlack},          {"9000", "40,5", kCellBlack, kCellRed},
        {"12.5", "40", kCellRed, kCellBlack},  // "." is no thousands dot
        {"1.5E6", "3", kCellRed, kCellBlack},      {"1.000.000", "-3.5", kCellGreen, kCellGreen},
    };
    TableDocument table;
    table.SetRowCount(static_cast<int>(std::size(cases)) + 1);
    for (int r = 1; r <= static_cast<int>(std::size(cases)); ++r) {
        table.SetCell(1, r, QString::fromLatin1(cases[r - 1].freq));
        table.SetCell(2, r, QString::fromLatin1(cases[r - 1].level));
        table.SetCellColour(1, r, kCellGreen);  // marks of an earlier check go
        table.SetCellColour(2, r, kCellRed);
    }
    MarkGridNumbers(table);
    for (int r = 1; r <= static_cast<int>(std::size(cases)); ++r) {
        EXPECT_EQ(table.CellColour(1, r), cases[r - 1].freqColour) << "row " << r;
        EXPECT_EQ(table.CellColour(2, r), cases[r - 1].levelColour) << "row " << r;
    }
    EXPECT_EQ(table.Cell(1, 1), "150.000");  // the cells are not changed
}

TEST(FirstDecimalPointFrequency, LooksAtTheRowsASaveWrites) {
    TableDocument table;
    // Thirteen columns, as for the segment kind, so column 2 holds a stop frequency.
    table.SetColCount(13);
    table.SetRowCount(6);
    const char* rows[][2] = {{"150.000", "1.000.000"}, {"150000", "30000000.5"}, {"", ""}, {"12.5", ""}};
    for (int r = 1; r <= 4; ++r) {
        table.SetCell(1, r, QString::fromLatin1(rows[r - 1][0]));
        table.SetCell(2, r, QString::fromLatin1(rows[r - 1][1]));
    }
    // Frequency tables look at column 1 only, up to the first empty frequency.
    EXPECT_FALSE(FirstDecimalPointFrequency(table, false));
    // Segment tables at the stop frequency too.
    const auto bad = FirstDecimalPointFrequency(table, true);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->row, 2);
    EXPECT_EQ(bad->column, 2);
    EXPECT_EQ(bad->text, "30000000.5");
    // Filling row 3 removes the empty frequency that stopped the scan, so row 4's "12.5" is found;
    // "150" has no dot.
    table.SetCell(1, 3, "150");
    table.SetCell(1, 4, "12.5");
    EXPECT_EQ(FirstDecimalPointFrequency(table, false)->row, 4);
}

// Every kind from 1 to 6 is tried with both CSV settings in both editions, and caption numbers are
// compared as they stand. Frequency kinds give a grid width of the first column plus 180 plus 24,
// e.g. 65 + 180 + 24 = 269. The segment kind 4 sums its thirteen widths to 1018 and adds 28, and
// only its last five headers differ between editions.
TEST(EditorKinds, SetUpOfEveryKindInBothEditionsWithAndWithoutCsvImport) {
    struct Case {
        int kind;
        int caption;
        const char* unit;  // nullptr: left alone
        std::vector<int> widths;
        bool csvWithImport;
        bool i2e;
        bool plot;
        const char* mask;
    };
    const Case cases[] = {
        {1, 330, "dBuV", {65, 90, 90}, false, false, true, "*.lim"},
        {2, 331, "dB", {100, 90, 90}, true, false, true, "*.cac"},
        {3, 332, "dB", {65, 90, 90}, false, true, true, "*.lsc"},
        {4,
         335,
         nullptr,
         {65, 90, 90, 90, 64, 64, 45, 84, 84, 84, 90, 84, 84},
         false,
         false,
         false,
         "*.seg*"},
        {5, 334, "dB", {100, 90, 90}, true, false, true, "*.amp"},
        {6, 333, "dB", {65, 90, 90}, true, false, true, "*.ant"},
    };
    for (const Case& c : cases) {
        for (bool importCsv : {false, true}) {
            for (bool receiver : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << c.kind << " csv " << importCsv << " rx " << receiver);
                const EditorKindSetup s = EditorSetupFor(c.kind, importCsv, receiver);
                EXPECT_EQ(s.Kind, c.kind);
                EXPECT_EQ(s.CaptionText, c.caption);
                EXPECT_EQ(s.SetsUnitText, c.unit != nullptr);
                if (c.unit) {
                    EXPECT_EQ(s.UnitText, c.unit);
                    EXPECT_EQ(s.Headers, (QStringList{"", "Limit[Hz]", c.unit}));
                    EXPECT_EQ(s.FirstRowLabel, "Freq1");
                    EXPECT_EQ(s.GridWidth(), c.widths[0] + 180 + 24);
                } else {
                    EXPECT_EQ(s.Label6, "dB");
                    EXPECT_EQ(s.FirstRowLabel, "SEG1");
                    EXPECT_EQ(s.GridWidth(), 1018 + 28);
                    EXPECT_EQ(s.Headers.mid(1, 7),
                              (QStringList{"Start[Hz]", "Stop[Hz]", "RBW[Hz]", "Sweep[ms]", "Att[dB]",
                                           "PreAmp", "Detector"}));
                    const QStringList realTime = {"RT_BW", "RT_AQT[ms]", "RT_WIN", "SCPI_A", "SCPI_B"};
                    const QStringList filter = {"FLT_BW", "SCPI_A", "SCPI_B", "-", "-"};
                    EXPECT_EQ(s.Headers.mid(8), receiver ? filter : realTime);
                }
                EXPECT_EQ(s.ColumnWidths, c.widths);
                // The CSV group shows only when import is on and the kind is 2, 5 or 6.
                EXPECT_EQ(s.CsvGroup, importCsv && c.csvWithImport);
                EXPECT_EQ(s.I2EGroup, c.i2e);
                EXPECT_EQ(s.PlotGroup, c.plot);
                EXPECT_EQ(s.CurrentCellToFirst, c.kind != 1);
                EXPECT_EQ(s.FileMask, c.mask);
            }
        }
    }
    // Kinds outside 1 to 6 give a set-up of kind 0.
    EXPECT_EQ(EditorSetupFor(0, true, false).Kind, 0);
    EXPECT_EQ(EditorSetupFor(7, true, false).Kind, 0);
}

// Applying a kind resizes the grid to its column count and two rows and writes its labels and
// headers. It also sets one colour entry per column, puts the current cell at column 1, row 1 and
// empties Edit3. Kind 3 also sets Edit6 and Edit7 to "none".
TEST(EditorKinds, ApplyingAKindReshapesAndEmptiesTheGrid) {
    TableDocument table;
    table.SetColCount(8);
    table.SetRowCount(500);
    table.SetCell(3, 7, "x");
    table.SetCellColour(5, 9, kCellRed);
    table.Edit3 = "old.cac";
    ApplyKindToTable(table, EditorSetupFor(4, false, false));
    EXPECT_EQ(table.ColCount(), 13);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(0, 1), "SEG1");
    EXPECT_EQ(table.Cell(12, 0), "SCPI_B");
    EXPECT_EQ(table.Grid1Color.size(), 13u);
    EXPECT_EQ(table.Col, 1);
    EXPECT_EQ(table.Row, 1);
    EXPECT_TRUE(table.Edit3.isEmpty());
    ApplyKindToTable(table, EditorSetupFor(3, false, false));
    EXPECT_EQ(table.ColCount(), 3);
    EXPECT_EQ(table.Cell(0, 1), "Freq1");
    EXPECT_EQ(table.Cell(2, 0), "dB");
    EXPECT_EQ(table.Edit6, "none");
    EXPECT_EQ(table.Edit7, "none");
}

// Rows shrink to two. Row 0's headers and row 1's label stay, and every data cell of row 1 is
// emptied and set back to black.
TEST(ResetEditorGrid, EmptiesTheDataCellsAndKeepsTitlesAndLabels) {
    TableDocument table;
    ApplyKindToTable(table, EditorSetupFor(4, false, false));
    table.SetRowCount(5);
    for (int r = 1; r < 5; ++r) {
        table.SetCell(0, r, QStringLiteral("SEG%1").arg(r));
        for (int c = 1; c < 13; ++c) {
            table.SetCell(c, r, "v");
            table.SetCellColour(c, r, kCellRed);
        }
    }
    ResetEditorGrid(table);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(0, 1), "SEG1");
    EXPECT_EQ(table.Cell(1, 0), "Start[Hz]");
    for (int c = 1; c < 13; ++c) {
        EXPECT_TRUE(table.Cell(c, 1).isEmpty());
        EXPECT_EQ(table.CellColour(c, 1), kCellBlack);
    }
}

// ClearEditSeries turns every series off and stores the states they had. LogChartSeriesList later
// puts those stored states back, undoing any change made in between.
TEST(EditSeries, StatesAreStoredAtTheFirstOpeningAndRestoredAtClosing) {
    ChartModel chart;
    EditorState editor;
    chart.Series(ChartRole::Edit).SetActive(true);
    chart.Series(ChartRole::Cable).SetActive(true);
    chart.Series(ChartRole::Raw1).SetActive(false);
    std::vector<bool> before;
    // Series are numbered from 1, so state n is stored at index n - 1.
    for (int n = 1; n <= chart.SeriesCount(); ++n) before.push_back(chart.Series(n).Active());
    ClearEditSeries(editor, chart);
    for (int n = 1; n <= chart.SeriesCount(); ++n) EXPECT_FALSE(chart.Series(n).Active()) << n;
    // Series6 goes off before the states are taken.
    before[ChartRole::Edit - 1] = false;
    EXPECT_EQ(editor.SavedSeriesActive, before);
    chart.Series(ChartRole::Edit).SetActive(true);
    chart.Series(ChartRole::Set1).SetActive(true);
    LogChartSeriesList(editor, chart);
    for (int n = 1; n <= chart.SeriesCount(); ++n) EXPECT_EQ(chart.Series(n).Active(), before[n - 1]) << n;
}

TEST(EditSeries, AxisRangesComeBackWhateverTheZoom) {
    ChartModel chart;
    EditorState editor;
    chart.BottomAxis().SetMinMax(9, 30000);
    chart.LeftAxis().SetMinMax(-11, 120);
    // Stores the bounds of both axes in the editor state, for RestoreAxisRange.
    StoreAxisRange(editor, chart);
    // A zoom far above the stored range: each axis comes back whole, no bound refused.
    chart.BottomAxis().SetMinMax(50000, 60000);
    chart.LeftAxis().SetMinMax(200, 300);
    RestoreAxisRange(editor, chart);
    EXPECT_EQ(chart.BottomAxis().Minimum(), 9);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 30000);
    EXPECT_EQ(chart.LeftAxis().Minimum(), -11);
    EXPECT_EQ(chart.LeftAxis().Maximum(), 120);
}

class EditorFilesTest : public DataFileTest {};

// The list goes into subfolders, gives paths relative to the data folder and skips folders whose
// names start with a dot. "*.seg*" takes "old.seg.bak" and the ".seg_..." names. The sort ignores
// case, so "A.SEG" comes before "b.seg" and "rt/" before "Sub/". A folder that doesn't exist gives
// an empty list.
TEST_F(EditorFilesTest, FileListCoversSubFoldersSkipsDotFoldersAndSortsIgnoringCase) {
    for (const char* name : {"src/b.seg", "src/A.SEG", "src/rt/x.seg_rtr10", "src/rt/y.seg_rts40",
                             "src/.git/z.seg", "src/c.lim", "src/old.seg.bak", "src/Sub/deeper/q.seg"})
        Put(QString::fromLatin1(name), "[Data]\r\n");
    EXPECT_EQ(ListEditorFiles(env.DataFileFolder, EditorSetupFor(4, false, false).FileMask),
              (QStringList{"A.SEG", "b.seg", "old.seg.bak", "rt/x.seg_rtr10", "rt/y.seg_rts40",
                           "Sub/deeper/q.seg"}));
    EXPECT_EQ(ListEditorFiles(env.DataFileFolder, "*.lim"), QStringList{"c.lim"});
    EXPECT_TRUE(ListEditorFiles(Path("nowhere/"), "*.lim").isEmpty());
}

// List 1 has 12 entries, starting with "NEG" and ending with an empty choice. In the receiver
// edition list 4 has two entries and list 5 none. Columns 5, 6, 7, 8 and 10 map to lists 3, 2, 1,
// 4 and 5, and every other column maps to 0. In the receiver edition column 10 has no list while
// column 8 keeps list 4.
TEST(EditorPickLists, ListsOfBothEditionsAndTheirColumns) {
    EXPECT_EQ(EditorPickList(1, false).size(), 12);
    EXPECT_EQ(EditorPickList(1, false).first(), "NEG");
    EXPECT_EQ(EditorPickList(1, false).last(), "");
    EXPECT_EQ(EditorPickList(2, false), (QStringList{"on", "on1", "on2", "on3", "off", ""}));
    EXPECT_EQ(EditorPickList(3, false).size(), 12);
    EXPECT_EQ(EditorPickList(3, false).first(), "auto");
    EXPECT_EQ(EditorPickList(3, false).last(), "50");
    EXPECT_EQ(EditorPickList(4, false), (QStringList{"RBW1", "RBW2", "RBW3", "RBW4", "RBW5", "RBW6"}));
    EXPECT_EQ(EditorPickList(4, true), (QStringList{"3dB", "6dB"}));
    EXPECT_EQ(EditorPickList(5, false), (QStringList{"GAUS", "FLAT", "BHAR", "RECT", "HANN", "KAIS"}));
    EXPECT_TRUE(EditorPickList(5, true).isEmpty());
    const std::pair<int, int> columns[] = {{5, 3}, {6, 2}, {7, 1}, {8, 4}, {10, 5}, {9, 0}, {1, 0}, {0, 0}};
    for (const auto& [column, list] : columns) EXPECT_EQ(PickListOfColumn(column, false), list) << column;
    EXPECT_EQ(PickListOfColumn(10, true), 0);
    EXPECT_EQ(PickListOfColumn(8, true), 4);
}

}  // namespace
}  // namespace quorvel
