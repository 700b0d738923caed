// CSV tables imported into the editor's table: the field splitting, the lines the Part names,
// duplicates, the empty-line end, the error box, the Reduction presets, cancelling in virtual time,
// a file written by Python's csv module, and "Format CSV".
#include <QProcess>
#include <QStringEncoder>

#include "core/decimal_separator.h"
#include "core/virtual_clock.h"
#include "datafile_fixture.h"
#include "datafiles/csv_import.h"
#include "waiting_fifo.h"

namespace quorvel {
namespace {

// The cases give the splitting rules. A semicolon, a tab, a control character or a run of blanks
// each divide fields, and blanks around a semicolon and at the line's ends are dropped. Two
// semicolons leave an empty field between them, and a trailing semicolon leaves an empty last
// field. A comma or dot never splits, so "100000.1.5" stays one field. A line of blanks gives no
// field at all, while a lone semicolon gives two empty ones.
TEST(SplitCsvFields, SeparatorsBlanksAndEmptyFields) {
    struct Case {
        const char* line;
        QStringList fields;
    };
    const Case cases[] = {
        {"100000;1.5", {"100000", "1.5"}},
        {"1.5E6 ; 3.2", {"1.5E6", "3.2"}},
        {"100000;", {"100000", ""}},
        {"100000 1.5", {"100000", "1.5"}},
        {"100000    1.5", {"100000", "1.5"}},  // a run of blanks is one separator
        {"100000\t1.5", {"100000", "1.5"}},
        {"100000\x01"
         "1.5",
         {"100000", "1.5"}},  // a control character separates too
        {"   100000;1.5  ", {"100000", "1.5"}},
        {"100000;;1.5", {"100000", "", "1.5"}},
        {"100000 ; ; 1.5", {"100000", "", "1.5"}},
        {"a;b;c", {"a", "b", "c"}},
        {"100000.1.5", {"100000.1.5"}},
        {"   ", {}},
        {";", {"", ""}},
    };
    // fromLatin1 keeps the "\x01" byte as the control character U+0001, and the streamed line
    // names the failing case.
    for (const Case& c : cases) EXPECT_EQ(SplitCsvFields(QString::fromLatin1(c.line)), c.fields) << c.line;
}

// Each test owns a fresh table that the import fills through the fixture's environment, so the
// panel lines and boxes a test checks come from the fixture.
class CsvImportTest : public DataFileTest {
  protected:
    // The file "out/t.csv" with a header line and the given lines, CR LF ends.
    QString Csv(const QByteArray& body, const QByteArray& header = "freq[Hz];value[dB]\r\n") {
        // Put overwrites the same file on each call, so every import in one test reads only the
        // latest body.
        Put(QStringLiteral("out/t.csv"), header + body);
        return Path(QStringLiteral("out/t.csv"));
    }
    // Body(from, count) gives count lines with frequency (from + i) * 1000 and value i. Body(1, 3)
    // is "1000;0", "2000;1", "3000;2", each ending in CR LF, so no frequency repeats the one
    // before it and none is skipped.
    static QByteArray Body(int from, int count) {
        QByteArray body;
        for (int i = 0; i < count; ++i)
            body += QByteArray::number((from + i) * 1000) + ";" + QByteArray::number(i) + "\r\n";
        return body;
    }
    // Returns the number of rows the import took, which the tests compare with their expected
    // counts.
    int Import(const QString& path) { return ImportCsvTable(table, env, path); }

    // Its pump counts the dispatch passes that OneDispatchALineThroughTheWaitsService checks.
    VirtualWaits waits;
    TableDocument table;
};

// Row texts read "label|column 1|column 2". A decimal comma becomes a dot ("2,5" to "2.5"), quotes
// around fields are dropped and the exponent keeps its letter. With "  100000;;1.5" the empty
// middle field becomes the value, so 1.5 never reaches column 2. Every good single line logs the
// reading line and a count of 1, with no box.
TEST_F(CsvImportTest, SingleLinesGiveTheirRow) {
    struct Case {
        QByteArray line;
        const char* row;
    };
    const Case cases[] = {
        {"100000;1.5", "Freq1|100000|1.5"},  {"150000;2,5", "Freq1|150000|2.5"},
        {"1,5E6 ; 3,2", "Freq1|1.5E6|3.2"},  {"\"100000\";\"1.5\"", "Freq1|100000|1.5"},
        {"100000;", "Freq1|100000|"},        {"100000 1.5", "Freq1|100000|1.5"},
        {"100000\t1.5", "Freq1|100000|1.5"}, {"  100000;;1.5", "Freq1|100000|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Clears the panel so that each case's Lines() holds only its own import.
        panel.ClearMessages();
        EXPECT_EQ(Import(Csv(c.line + "\r\n")), 1);
        EXPECT_EQ(Rows(table), QStringList{c.row});
        EXPECT_EQ(Lines(), (QStringList{"0:Csv: reading csv file", "0:Csv: imported lines:1"}));
        EXPECT_TRUE(boxes.Records().isEmpty());
    }
}

TEST_F(CsvImportTest, CommaSeparatedLineIsOneFieldAndEndsTheImportWithTheBox) {
    // The comma line is one field. After its row is written the import stops with the box, so
    // "300000;2" never becomes a row. The field shows with its comma turned to a dot, both in the
    // box and in the frequency cell.
    Import(Csv("200000;1\r\n100000,1.5\r\n300000;2\r\n"));
    EXPECT_EQ(boxes.Texts(), QStringList{"Error in CSV File: 100000.1.5"});
    EXPECT_EQ(Rows(table), (QStringList{"Freq1|200000|1", "Freq2|100000.1.5|"}));
    EXPECT_EQ(Lines(), QStringList{"0:Csv: reading csv file"});  // no count line
}

// Only a frequency equal to the row just taken is dropped, and each drop logs a line; the same
// frequency after a different one is a new row.
TEST_F(CsvImportTest, RepeatedFrequenciesAreSkippedOnlyWhenTheyFollowEachOther) {
    Import(Csv("100;1\r\n100;2\r\n100;3\r\n"));
    EXPECT_EQ(Rows(table), QStringList{"Freq1|100|1"});
    EXPECT_EQ(Lines(), (QStringList{"0:Csv: reading csv file", "0:Skipping double freq 100",
                                    "0:Skipping double freq 100", "0:Csv: imported lines:1"}));
    panel.ClearMessages();
    Import(Csv("100;1\r\n200;2\r\n100;3\r\n"));
    EXPECT_EQ(Rows(table), (QStringList{"Freq1|100|1", "Freq2|200|2", "Freq3|100|3"}));
    // A repeated frequency alone on its line is no error.
    Import(Csv("100;1\r\n100\r\n"));
    // Boxes are not cleared during this test, so this also shows that none of its three imports
    // raised one.
    EXPECT_TRUE(boxes.Records().isEmpty());
    // Rows shows only the latest import because each import rebuilds the grid from row 1.
    EXPECT_EQ(Rows(table), QStringList{"Freq1|100|1"});
}

TEST_F(CsvImportTest, EmptyLineEndsTheImport) {
    // Body(1, 10) gives 10 rows, then the empty line stops reading before Body(20, 5). The 11 rows
    // are the title row plus those 10.
    Import(Csv(Body(1, 10) + "\r\n" + Body(20, 5)));
    EXPECT_EQ(table.RowCount(), 11);
    // mid(1) drops the first panel line, "Csv: reading csv file".
    EXPECT_EQ(Lines().mid(1),
              (QStringList{"0:Csv: skipping empty line, check CRLFs", "0:Csv: imported lines:10"}));
}

// Both a header alone and a file with no bytes take no row. The grid still shrinks to a title row
// and one empty data row, and the old cell at column 3, row 1 is cleared.
TEST_F(CsvImportTest, HeaderOnlyOrEmptyFileTakesNoRowAndEmptiesTheGrid) {
    for (const QByteArray& header : {QByteArray("freq;value\r\n"), QByteArray()}) {
        table.SetRowCount(7);
        table.SetCell(1, 3, "old");
        panel.ClearMessages();
        EXPECT_EQ(Import(Csv({}, header)), 0);
        EXPECT_EQ(table.RowCount(), 2);
        EXPECT_TRUE(table.Cell(1, 3).isEmpty());
        EXPECT_EQ(Lines(), (QStringList{"0:Csv: reading csv file", "0:Csv: imported lines:0"}));
    }
}

TEST_F(CsvImportTest, EveryLineEndEndsALine) {
    // The header ends with a lone CR, the body mixes LF, CR and CR LF, and the last line has no
    // end at all. All four lines still become rows.
    Import(Csv("100;1\n200;2\r300;3\r\n400;4", "h\r"));
    EXPECT_EQ(Rows(table), (QStringList{"Freq1|100|1", "Freq2|200|2", "Freq3|300|3", "Freq4|400|4"}));
}

// A file that can't be opened returns 0 before the grid is touched. The old cell stays, a cancel
// flag raised beforehand stays set, and only the reading line is logged, with one box whose text
// starts with the open error.
TEST_F(CsvImportTest, FileThatCannotBeOpenedLeavesTheGridAndTheCancelRequest) {
    table.SetCell(1, 1, "kept");
    table.ImportCancelRequested = true;
    EXPECT_EQ(Import(Path(QStringLiteral("out/missing.csv"))), 0);
    EXPECT_EQ(table.Cell(1, 1), "kept");
    EXPECT_TRUE(table.ImportCancelRequested);
    EXPECT_EQ(Lines(), QStringList{"0:Csv: reading csv file"});
    ASSERT_EQ(boxes.Records().size(), 1);
    EXPECT_TRUE(boxes.Records()[0].text.startsWith("Error: the file could not be opened: "))
        << boxes.Records()[0].text.toStdString();
}

// A FIFO picked is never opened: opening it would wait for a writer for good.
TEST_F(CsvImportTest, AFifoPickedReturnsAtOnceWithItsBox) {
    table.SetCell(1, 1, "kept");
    const QString fifo = Path(QStringLiteral("src/fifo.csv"));
    // Opened() staying false shows the import judged the pipe by its type without opening it.
    const test::WaitingFifo waiting(fifo);
    ASSERT_TRUE(waiting.Made());
    EXPECT_EQ(Import(fifo), 0);
    EXPECT_FALSE(waiting.Opened());
    EXPECT_EQ(table.Cell(1, 1), "kept");
    EXPECT_EQ(Lines(), QStringList{"0:Csv: reading csv file"});
    ASSERT_EQ(boxes.Records().size(), 1);
    EXPECT_EQ(boxes.Records()[0].text,
              "Error: the file could not be opened: " + fifo + ": not a regular file");
}

// A file larger than the read limit (1 GB of zeros, sparse) is refused by its size before a byte is
// read: at once, with its box, and the grid as it was.
TEST_F(CsvImportTest, AFileOverTheReadLimitIsRefusedUnread) {
    table.SetCell(1, 1, "kept");
    const QString path = Path(QStringLiteral("out/big.csv"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing to 1 << 30 bytes (1,073,741,824) gives the file its size without writing data,
        // far over the 64 MB limit the box names.
        ASSERT_TRUE(file.resize(qint64{1} << 30));
    }
    EXPECT_EQ(Import(path), 0);
    EXPECT_EQ(table.Cell(1, 1), "kept");
    ASSERT_EQ(boxes.Records().size(), 1);
    EXPECT_EQ(boxes.Records()[0].text,
              "Error: the file could not be opened: " + path + ": larger than 64 MB");
}

// Saved as "Unicode text" (UTF-16 with its byte-order mark, or plainly UTF-16 without it) the file
// reads as the same rows; bytes that are no text (UTF-32, a stray NUL) are refused with a box that
// says so and names the file and the NUL, not one quoting its NULs.
TEST_F(CsvImportTest, Utf16IsReadAndTextWithNulsIsRefused) {
    // The µ (U+00B5) in the header makes the text non-ASCII. le holds the QString's UTF-16 code
    // units as raw bytes, two per character.
    const QString text = QStringLiteral("freq[Hz];value[dB\u00B5V]\r\n100000;1,5\r\n200000;2\r\n");
    QByteArray le(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray be = le;
    // Swapping each byte pair turns the little-endian bytes into big-endian ones.
    for (qsizetype i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
    QStringEncoder utf32(QStringConverter::Utf32LE, QStringConverter::Flag::WriteBom);
    QByteArray strayNul = text.toUtf8();
    // The NUL goes in at byte 30 of the UTF-8 text, which is the offset the box must name.
    strayNul.insert(30, '\0');
    const struct {
        const char* name;
        QByteArray bytes;
        int rows;       // -1: refused
        qsizetype nul;  // where the refused file's NUL is
    } cases[] = {
        {"utf-16 le", "\xFF\xFE" + le, 2, -1},
        {"utf-16 be", "\xFE\xFF" + be, 2, -1},
        {"utf-16 le without its mark", le, 2, -1},
        {"utf-16 be without its mark", be, 2, -1},
        {"utf-32", utf32(text), -1, 2},
        {"a stray NUL", strayNul, -1, 30},
    };
    // Each case starts from a fresh table holding "kept" at column 1, row 1, so a refused file can
    // be seen to leave the grid as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.ClearRecords();
        table = TableDocument();
        table.SetCell(1, 1, "kept");
        Put(QStringLiteral("out/u.csv"), c.bytes);
        const QString path = Path(QStringLiteral("out/u.csv"));
        // A refused file returns 0, hence std::max with the -1 marker.
        EXPECT_EQ(Import(path), std::max(c.rows, 0));
        if (c.rows < 0) {
            // The box names the file and the byte offset of the NUL. For UTF-32 with its mark, the
            // first NUL is at offset 2, inside the four-byte mark.
            EXPECT_EQ(boxes.Texts(),
                      QStringList{"Error: not a text file the import reads (UTF-8, Windows-1252 "
                                  "or UTF-16), nothing imported: " +
                                  path + QStringLiteral(" (a NUL character at byte offset %1)").arg(c.nul)});
            EXPECT_EQ(Rows(table), QStringList{"|kept|"});
        } else {
            EXPECT_TRUE(boxes.Records().isEmpty());
            // All four UTF-16 forms, with or without a byte-order mark, give the same two rows,
            // with "1,5" read as "1.5".
            EXPECT_EQ(Rows(table), (QStringList{"Freq1|100000|1.5", "Freq2|200000|2"}));
        }
    }
}

// Below 100 rows the tick stays off. From 100 rows it is ticked and the step box is enabled. The
// step itself changes only from 200 rows: 2 at 200, 3 at 249 and 250, and 4 at 349 and 350.
TEST_F(CsvImportTest, ReductionPresetsFollowTheRowsTaken) {
    struct Case {
        int rows;
        bool ticked;
        int step;
    };
    // The step box held 7 before; below 200 rows the import leaves it.
    const Case cases[] = {{99, false, 7}, {100, true, 7}, {199, true, 7}, {200, true, 2},
                          {249, true, 3}, {250, true, 3}, {349, true, 4}, {350, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // Before each import the box is unticked and its click handler run, and the step box is
        // set back to 7, so every case starts from the same state.
        table.CheckBox1 = false;
        table.CheckBox1Click();
        table.SpinEdit1 = 7;
        EXPECT_EQ(Import(Csv(Body(1, c.rows))), c.rows);
        EXPECT_EQ(table.CheckBox1, c.ticked);
        EXPECT_EQ(table.SpinEdit1Enabled, c.ticked);
        EXPECT_EQ(table.SpinEdit1, c.step);
    }
    // A tick set before the import stays.
    table.CheckBox1 = true;
    Import(Csv(Body(1, 3)));
    // Three rows alone would leave the box unticked, yet the import does not clear a tick that was
    // already set.
    EXPECT_TRUE(table.CheckBox1);
}

// A pump that lets one virtual millisecond pass with every dispatch: the import dispatches once a
// line, so a scripted event at t = N runs before line N + 1 is read.
class LinePump : public RecordingPump {
  public:
    // Holds the clock by reference, so the clock must outlive the pump.
    explicit LinePump(VirtualClock& clock) : RecordingPump(clock), clock_(clock) {}
    void ProcessMessages() override {
        // The clock advances before the base class dispatches, so pass N runs at time N and fires
        // the events scheduled for that time.
        clock_.Advance(1);
        RecordingPump::ProcessMessages();
    }

  private:
    VirtualClock& clock_;
};

TEST_F(CsvImportTest, CancelAfterNLinesByAScriptedEvent) {
    VirtualClock clock;
    LinePump pump(clock);
    Waits lineWaits(clock, pump);
    // SetAppWaits installs the line-paced waits and returns the ones in use, which are put back
    // after the import.
    Waits* previous = SetAppWaits(&lineWaits);
    // At time 501 the 501st pass raises the cancel flag and logs a message. By then 500 lines have
    // been taken, and the import stops before taking another.
    pump.At(501, [this] {
        table.ImportCancelRequested = true;
        env.AddMessage(kMessageBlack, env.Text(63));
    });
    // Of the 800 lines offered, 500 are taken. The grid holds the title row plus those 500, 501
    // rows in all.
    EXPECT_EQ(Import(Csv(Body(1, 800))), 500);
    SetAppWaits(previous);
    // There are 501 passes for 500 rows: the pass that fired the cancel is counted, and no pass
    // follows it.
    EXPECT_EQ(pump.DispatchPasses(), 501);
    EXPECT_EQ(Lines().mid(1), (QStringList{"0:Csv: abort reading", "0:Csv: imported lines:500"}));
    EXPECT_EQ(table.RowCount(), 501);
}

// A cancel request set before the start doesn't stop this import, and all 20 rows are taken.
TEST_F(CsvImportTest, ACancelBeforeTheImportHasNoEffectOnIt) {
    table.ImportCancelRequested = true;
    EXPECT_EQ(Import(Csv(Body(1, 20))), 20);
}

TEST_F(CsvImportTest, OneDispatchALineThroughTheWaitsService) {
    // Thirty data lines give thirty dispatch passes on the fixture's waits.
    Import(Csv(Body(1, 30)));
    EXPECT_EQ(waits.pump.DispatchPasses(), 30);
}

// Needs /usr/bin/python3. The script writes with ';' as delimiter, every field quoted and the
// module's CR LF line ends, which are checked byte for byte at the file's start.
TEST_F(CsvImportTest, FileFromPythonsCsvModuleImportsAsTheSameRows) {
    const QString path = Path(QStringLiteral("out/python.csv"));
    QDir().mkpath(Path(QStringLiteral("out")));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv,sys\n"
                                 "with open(sys.argv[1],'w',newline='') as f:\n"
                                 "  w=csv.writer(f,delimiter=';',quoting=csv.QUOTE_ALL)\n"
                                 "  w.writerow(['freq[Hz]','value[dB]'])\n"
                                 "  for i in range(1,6): w.writerow([str(150000*i), '%d,%d' % (i, 5*i)])\n"),
                  path});
    // The script gets 60000 ms; a timeout or a non-zero exit fails the test and prints Python's
    // stderr.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_TRUE(Get(QStringLiteral("out/python.csv"))
                    .startsWith("\"freq[Hz]\";\"value[dB]\"\r\n\"150000\";\"1,5\"\r\n"));
    EXPECT_EQ(Import(path), 5);
    // The quoted value "2,10" becomes "2.10". The comma is swapped for a dot and the text is kept,
    // trailing zero included, rather than read as a number.
    EXPECT_EQ(Rows(table), (QStringList{"Freq1|150000|1.5", "Freq2|300000|2.10", "Freq3|450000|3.15",
                                        "Freq4|600000|4.20", "Freq5|750000|5.25"}));
}

TEST_F(CsvImportTest, OpenDialogStartsInTheOutFolder) {
    // With no file name queued, the scripted dialog acts as cancelled. AskCsvPath then returns an
    // empty path, and the one record holds the request it made.
    boxes.QueueFileName(std::nullopt);
    EXPECT_TRUE(AskCsvPath(env).isEmpty());
    ASSERT_EQ(boxes.Records().size(), 1);
    const FileDialogRequest& r = boxes.Records()[0].file;
    EXPECT_EQ(r.title, "Load CSV");
    // cleanPath lets a trailing slash or a doubled separator in the folder still compare equal.
    EXPECT_EQ(QDir::cleanPath(r.folder), QDir::cleanPath(Path(QStringLiteral("out"))));
    EXPECT_EQ(r.filter, "csv|*.csv");
    EXPECT_EQ(r.defaultExtension, "csv");
    EXPECT_TRUE(r.fileName.isEmpty());
}

// The format runs with ',' as the decimal separator and leaves '.' in its place. Level cells are
// rewritten as plain numbers: "20.50" becomes "20.5", "+3" becomes "3" and an empty cell becomes
// "0", while "abc" and "40,5" stay as they were.
TEST(FormatCsvGrid, CellsBecomePlainNumbers) {
    SetDecimalSeparator(QLatin1Char(','));
    TableDocument table;
    const QStringList levels = {"1.5E6", "20.50", "+3", " 7", "", "1e-3", "abc", "40,5"};
    const QStringList levelsAfter = {"1500000", "20.5", "3", "7", "0", "0.001", "abc", "40,5"};
    // Column 1 holds whole Hz.
    const QStringList freqs = {"1.5E6", "12.5", "150000", "", "1e-3", "150.000", "x1", "-4.5"};
    // Frequencies are rounded to whole Hz with halves away from zero, so "12.5" gives 13 and
    // "-4.5" gives -5. "150.000" reads as 150, its dot taken as a decimal point, and "1e-3" rounds
    // to 0.
    const QStringList freqsAfter = {"1500000", "13", "150000", "0", "0", "150", "x1", "-5"};
    // One title row plus one data row per case.
    table.SetRowCount(static_cast<int>(levels.size()) + 1);
    for (int r = 1; r <= levels.size(); ++r) {
        table.SetCell(1, r, freqs[r - 1]);
        table.SetCell(2, r, levels[r - 1]);
        // Column 2 is coloured red so that the check below proves the format keeps colours.
        table.SetCellColour(2, r, kCellRed);
    }
    FormatCsvGrid(table);
    EXPECT_EQ(DecimalSeparator(), QLatin1Char('.'));
    for (int r = 1; r <= levels.size(); ++r) {
        EXPECT_EQ(table.Cell(1, r), freqsAfter[r - 1]) << r;
        EXPECT_EQ(table.Cell(2, r), levelsAfter[r - 1]) << r;
        EXPECT_EQ(table.CellColour(2, r), kCellRed);  // no colours changed
    }
}

}  // namespace
}  // namespace quorvel
