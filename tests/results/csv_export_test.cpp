// The CSV export and import without windows: golden files written by hand or from the format's
// rules (tests/fixtures/csv), Python's csv module on our output, and the import's cases.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include "core/decimal_separator.h"
#include "core/message_catalogue.h"
#include "measurement/peak_results.h"
#include "platform/chart/chart_model.h"
#include "qstring_printer.h"
#include "results/csv_export.h"

using namespace quorvel;

namespace {

// Reads a golden file from the source tree's CSV fixtures folder. A failed open is recorded as a
// test failure that names the file, and the comparison that follows then fails as well.
QByteArray CsvFixture(const QString& name) {
    QFile file(QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/csv/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Clears the series first, so it holds exactly the given points in the given order.
void Fill(ChartSeries& series, const std::vector<std::pair<double, double>>& points) {
    series.Clear();
    for (const auto& [x, y] : points) series.AddXY(x, y);
}

// Switches every block off, then only the named ones on. The other choice fields keep CsvChoices'
// defaults. Tests that set no separator, enclosure or decimal mark rely on these defaults: ';',
// quoted fields and ','.
CsvChoices Only(std::initializer_list<CsvBlock> blocks) {
    CsvChoices c;
    c.blocks.fill(false);
    for (CsvBlock b : blocks) c.blocks[size_t(b)] = true;
    return c;
}

class CsvExport : public ::testing::Test {
  protected:
    // Each test starts with the catalogue built and '.' as the program's decimal separator.
    // TearDown sets '.' again because several tests change it.
    void SetUp() override {
        BuildMessageCatalogue();
        SetDecimalSeparator(QLatin1Char('.'));
    }
    void TearDown() override { SetDecimalSeparator(QLatin1Char('.')); }

    // The state the hand-written fixture export-default.csv holds.
    void FixtureState() {
        Fill(chart.Series(ChartRole::Set1), {{150, 40.5}, {151, 41.25}, {152, -3}});
        Fill(chart.Series(ChartRole::Set2), {{150.5, 30}});
        peaks.Set(1).peakTexts = {"1;151.00;41.25;8.75;50.00;48.00;POS;",
                                  "2;152.00;-3.00;53.00;50.00;48.00;QPEAK;"};
        peaks.Set(1).qpTexts = {"2;9000;152.00;152.10;-2.50;"};
    }

    ChartModel chart;
    PeakResults peaks;
    QTemporaryDir dir;
};

}  // namespace

// The bytes must match the fixture under both '.' and ',' as the program separator, so the
// export's number format follows only the choices. The file that WriteCsvExport writes must then
// match the same fixture byte for byte.
TEST_F(CsvExport, TheDefaultsGiveTheHandWrittenFileWhateverTheProgramSeparator) {
    FixtureState();
    const CsvChoices choices = Only({CsvBlock::Set1, CsvBlock::Set2, CsvBlock::PeaksSet1});
    for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        SetDecimalSeparator(separator);
        EXPECT_EQ(CsvExportBytes(chart, peaks, choices), CsvFixture("export-default.csv"))
            << separator.toLatin1();
    }
    const QString path = dir.filePath("test.csv");
    ASSERT_TRUE(WriteCsvExport(path, chart, peaks, choices));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), CsvFixture("export-default.csv"));
}

// Both series step by 0.25 from 150, and Set1 has 200 more points than Set2. Rows past Set2's last
// point keep Set2's two fields, left empty, so every row has the same column count.
TEST_F(CsvExport, ALongSet1BesideAShortSet2LeavesSet2sFieldsEmpty) {
    ChartSeries& set1 = chart.Series(ChartRole::Set1);
    ChartSeries& set2 = chart.Series(ChartRole::Set2);
    for (int i = 0; i < 601; ++i) set1.AddXY(150 + 0.25 * i, (i % 37) * 0.25 - 3);
    for (int i = 0; i < 401; ++i) set2.AddXY(150 + 0.25 * i, 60 - (i % 11) * 0.75);
    EXPECT_EQ(CsvExportBytes(chart, peaks, Only({CsvBlock::Set1, CsvBlock::Set2})),
              CsvFixture("set1-601-set2-401.csv"));
}

// The expected bytes show the codes. Separator 4 gives '|', 2 a space and 3 '/'. Enclosure 0
// quotes every field and 1 quotes none. Decimal mark 0 gives ',' and 1 gives '.'. Frequencies go
// out in Hz as integers (150 becomes 150000) and levels with two decimals (40.5 becomes 40,50).
TEST_F(CsvExport, SeparatorEnclosureAndDecimalMarkChoices) {
    FixtureState();
    struct Case {
        int separator, enclosure, decimalMark;
        const char* expected;
    } cases[] = {
        {4, 1, 0, "Set1_Freq[Hz]|Set1_Level[dBuV]\r\n150000|40,50\r\n151000|41,25\r\n152000|-3,00\r\n"},
        {2, 0, 1,
         "\"Set1_Freq[Hz]\" \"Set1_Level[dBuV]\"\r\n\"150000\" \"40.50\"\r\n\"151000\" \"41.25\"\r\n"
         "\"152000\" \"-3.00\"\r\n"},
        {3, 1, 1, "Set1_Freq[Hz]/Set1_Level[dBuV]\r\n150000/40.50\r\n151000/41.25\r\n152000/-3.00\r\n"},
    };
    for (const Case& c : cases) {
        CsvChoices choices = Only({CsvBlock::Set1});
        choices.separator = c.separator;
        choices.enclosure = c.enclosure;
        choices.decimalMark = c.decimalMark;
        EXPECT_EQ(CsvExportBytes(chart, peaks, choices), QByteArray(c.expected)) << c.expected;
    }
}

// With no peak texts, the block still writes its ten-name header and one row of ten empty quoted
// fields under the default choices.
TEST_F(CsvExport, PeaksWithoutPeaksGiveOneRowOfTenEmptyFields) {
    EXPECT_EQ(
        CsvExportBytes(chart, peaks, Only({CsvBlock::PeaksSet1})),
        QByteArray(
            "\"Set1_Peaks_Nb\";\"Set1_Peaks_Det\";\"Set1_Peaks_Freq[kHz]\";\"Set1_Peaks_Level[dBuV]\";"
            "\"Set1_Peaks_Lim[dBuV]\";\"Set1_Remeasure_Nb\";\"Set1_Remeasure_Det\";"
            "\"Set1_Remeasure_Freq[kHz]\";\"Set1_Remeasure_Level[dBuV]\";\"Set1_Remeasure_Lim[dBuV]\"\r\n"
            "\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\r\n"));
}

// Peak 2 shows how a row is built. The peak half takes the number, the seventh field (POS), the
// frequency 160.00, the level 41.00 and the fifth field 50.00, while the fourth field is not
// written. The re-measure half takes the qp number, "QP", the qp line's fourth and fifth fields
// (160.30, 38.50) and the peak's sixth field 47.50. Of peak 2's two qp lines, the later one
// supplies these values.
TEST_F(CsvExport, TheLastQuasiPeakLineOfAPeakWinsAndMarkerLinesHaveNoDetector) {
    PeakSetResults& set2 = peaks.Set(2);
    // Six peaks, 2 and 5 re-measured, 2 twice; peak 4 copied from a marker (no detector field).
    set2.peakTexts = {"1;150.00;40.00;10.00;50.00;47.00;POS;", "2;160.00;41.00;9.00;50.00;47.50;POS;",
                      "3;170.00;42.00;8.00;50.00;48.00;POS;",  "4;180.00;43.00;7.00;50.00;48.50;",
                      "5;190.00;44.00;6.00;50.00;49.00;POS;",  "6;200.00;45.00;5.00;50.00;49.50;POS;"};
    set2.qpTexts = {"2;9000;160.00;160.10;39.00;", "5;9000;190.00;190.20;43.00;",
                    "2;9000;160.00;160.30;38.50;"};
    CsvChoices choices = Only({CsvBlock::PeaksSet2});
    choices.enclosure = 1;
    choices.decimalMark = 1;
    const QList<QByteArray> lines = CsvExportBytes(chart, peaks, choices).split('\n');
    ASSERT_EQ(lines.size(), 8);  // header, six rows, nothing after the last line end
    EXPECT_EQ(lines[1], "1;POS;150.00;40.00;50.00;;;;;\r");
    EXPECT_EQ(lines[2], "2;POS;160.00;41.00;50.00;2;QP;160.30;38.50;47.50\r");
    EXPECT_EQ(lines[4], "4;;180.00;43.00;50.00;;;;;\r");
    EXPECT_EQ(lines[5], "5;POS;190.00;44.00;50.00;5;QP;190.20;43.00;49.00\r");
    EXPECT_EQ(lines[6], "6;POS;200.00;45.00;50.00;;;;;\r");
}

// Set1's peak "x" still gets all ten fields. Its re-measure half stays empty because the qp line
// "y" matches no peak. Set2's peak 1 takes only the qp line numbered 1. Both blocks sit side by
// side on one line.
TEST_F(CsvExport, APeakNumberThatIsNoIntegerKeepsTheRowsColumns) {
    peaks.Set(1).peakTexts = {"x;150.00;40.00;10.00;50.00;47.00;POS;"};
    peaks.Set(1).qpTexts = {"y;9000;150.00;150.10;39.00;"};
    peaks.Set(2).peakTexts = {"1;150.00;40.00;10.00;50.00;47.00;POS;"};
    peaks.Set(2).qpTexts = {"y;9000;150.00;150.10;39.00;", "1;9000;150.00;150.20;38.00;"};
    CsvChoices choices = Only({CsvBlock::PeaksSet1, CsvBlock::PeaksSet2});
    choices.enclosure = 1;
    const QList<QByteArray> lines = CsvExportBytes(chart, peaks, choices).split('\n');
    EXPECT_EQ(lines[1], "x;POS;150,00;40,00;50,00;;;;;;1;POS;150,00;40,00;50,00;1;QP;150,20;38,00;47,00\r");
}

// AddNullXY adds a point without a level. Its row keeps the frequency and writes an empty quoted
// field for the level.
TEST_F(CsvExport, AGapIsAnEmptyFieldNeverNan) {
    Fill(chart.Series(ChartRole::Raw1), {{150, 40}});
    chart.Series(ChartRole::Raw1).AddNullXY(151);
    CsvChoices choices = Only({CsvBlock::Raw1});
    EXPECT_EQ(
        CsvExportBytes(chart, peaks, choices),
        QByteArray("\"Raw1_Freq[Hz]\";\"Raw1_Level[dBuV]\"\r\n\"150000\";\"40,00\"\r\n\"151000\";\"\"\r\n"));
}

// The script expects 4 rows: a header and one row for each of Set1's three points. Each row has 16
// fields (2 for Set1, 2 for Set2, 2 for Math and 10 for the peaks). In the last row only Set1's
// two fields are filled, because Set2 and Math have one point each and the peaks fill two rows.
// The interpreter must exist at /usr/bin/python3. The run may take up to 60 s, and its stderr is
// shown on failure.
TEST_F(CsvExport, PythonsCsvModuleReadsOurExport) {
    FixtureState();
    Fill(chart.Series(ChartRole::Math), {{150, 1.5}});
    CsvChoices choices = Only({CsvBlock::Set1, CsvBlock::Set2, CsvBlock::Math, CsvBlock::PeaksSet1});
    const QString path = dir.filePath("py.csv");
    ASSERT_TRUE(WriteCsvExport(path, chart, peaks, choices));
    static const char* kScript =
        "import csv, sys\n"
        "with open(sys.argv[1], newline='', encoding='ascii') as f:\n"
        "    rows = list(csv.reader(f, delimiter=';', quotechar='\"'))\n"
        "assert len(rows) == 4, rows\n"
        "assert all(len(r) == 16 for r in rows), rows\n"
        "h = rows[0]\n"
        "assert h[0] == 'Set1_Freq[Hz]' and h[4] == 'Math_Freq[Hz]' and h[15] == 'Set1_Remeasure_Lim[dBuV]', "
        "h\n"
        "assert rows[1][:6] == ['150000', '40,50', '150500', '30,00', '150000', '1,50'], rows[1]\n"
        "assert rows[2][11:] == ['2', 'QP', '152,10', '-2,50', '48,00'], rows[2]\n"
        "assert rows[3][2:] == [''] * 14, rows[3]\n"
        "print('ok')\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kScript), path});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "ok");
}

// The export writes frequencies in Hz (150.25 becomes 150250), and the import must turn them back
// into the same kHz values. It must also leave the program separator at '.', even though it was
// ',' before the import.
TEST_F(CsvExport, ADefaultExportReadsBackIntoTheFourTracesInKhz) {
    Fill(chart.Series(ChartRole::Set1), {{150, 40.5}, {150.25, 41.25}, {30000, -3}});
    Fill(chart.Series(ChartRole::Set2), {{150.5, 30}});
    Fill(chart.Series(ChartRole::Raw1), {{9, 70.12}, {10, 71}});
    Fill(chart.Series(ChartRole::Raw2), {{1000, 12.5}});
    Fill(chart.Series(ChartRole::Math), {{150, 1}});
    peaks.Set(1).peakTexts = {"1;151.00;41.25;8.75;50.00;48.00;POS;"};
    CsvChoices all;
    all.blocks.fill(true);
    const QByteArray bytes = CsvExportBytes(chart, peaks, all);

    ChartModel back;
    SetDecimalSeparator(QLatin1Char(','));
    const CsvImportResult result = ImportCsvBytes(bytes, back);
    EXPECT_TRUE(result.pairFound);
    EXPECT_EQ(DecimalSeparator(), QLatin1Char('.'));
    for (int n : {ChartRole::Set1, ChartRole::Set2, ChartRole::Raw1, ChartRole::Raw2}) {
        const ChartSeries& a = chart.Series(n);
        const ChartSeries& b = back.Series(n);
        ASSERT_EQ(b.Count(), a.Count()) << n;
        for (int i = 0; i < a.Count(); ++i) {
            EXPECT_DOUBLE_EQ(b.XValue(i), a.XValue(i)) << n;
            EXPECT_DOUBLE_EQ(b.YValue(i), a.YValue(i)) << n;
        }
    }
    // Math is exported in the bytes but the import does not fill it.
    EXPECT_TRUE(back.Series(ChartRole::Math).IsEmpty());
}

// The UTF-16 bytes of a text, low byte first.
QByteArray Utf16Le(const char16_t* text) {
    // s.size() * 2 is the byte count, two bytes per UTF-16 code unit. No byte-order mark is added,
    // and the bytes come in the host's order.
    const QString s = QString::fromUtf16(text);
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// Before each case, the four traces hold two points each. A count other than 2 shows that the
// import emptied or filled that series. In "raw2 only", the lines "150000;1.5" and "151000;2,5"
// are both read and "x;3" is skipped, which leaves 2 points. In "a lone column", Set1's frequency
// and Set2's level are no pair, so nothing is emptied.
TEST_F(CsvExport, ImportCases) {
    struct Case {
        const char* name;
        QByteArray file;
        bool pairFound;
        std::vector<std::pair<int, int>> counts;  // series, points after the import
    } cases[] = {
        // Split by "|": the header's one field holds both names, so the pair is found and emptied,
        // but no data field is a number.
        {"bar",
         "\"Set1_Freq[Hz]\"|\"Set1_Level[dBuV]\"\r\n\"150000\"|\"40,50\"\r\n",
         true,
         {{ChartRole::Set1, 0}, {ChartRole::Set2, 2}, {ChartRole::Raw1, 2}, {ChartRole::Raw2, 2}}},
        {"raw2 only",
         "Raw2_Freq[Hz];Raw2_Level[dBuV]\n150000;1.5\n151000;2,5\nx;3\n",
         true,
         {{ChartRole::Set1, 2}, {ChartRole::Set2, 2}, {ChartRole::Raw1, 2}, {ChartRole::Raw2, 2}}},
        {"a lone column",
         "Set1_Freq[Hz];Set2_Level[dBuV]\n150000;1\n",
         false,
         {{ChartRole::Set1, 2}, {ChartRole::Set2, 2}}},
        {"empty file", "", false, {{ChartRole::Set1, 2}}},
        // Latin-1 (not UTF-8): the "µ" of a foreign header does not stop the import.
        {"latin-1", "Set2_Freq[Hz];Set2_Level[dB\xb5V]\n150000;1\n", true, {{ChartRole::Set2, 1}}},
        {"utf-8 with bom",
         "\xef\xbb\xbfSet2_Freq[Hz];Set2_Level[dB\xc2\xb5V]\n150000;1\n",
         true,
         {{ChartRole::Set2, 1}}},
        // "Unicode text" as Windows saves it, and plainly UTF-16 without its byte-order mark.
        {"utf-16 with its mark",
         "\xff\xfe" + Utf16Le(u"Set2_Freq[Hz];Set2_Level[dB\u00b5V]\n150000;1\n"),
         true,
         {{ChartRole::Set2, 1}}},
        {"utf-16 without its mark",
         Utf16Le(u"Set2_Freq[Hz];Set2_Level[dBuV]\n150000;1\n"),
         true,
         {{ChartRole::Set2, 1}}},
        // Lines ended by a lone CR: the data line is a line of its own.
        {"lone CRs",
         "Set2_Freq[Hz];Set2_Level[dBuV]\r150000;1\r151000;2\r152000;3\r",
         true,
         {{ChartRole::Set2, 3}}},
        // UTF-32 is no text the import reads: nothing is emptied.
        {"utf-32", QByteArray("\xff\xfe\0\0S\0\0\0e\0\0\0t\0\0\0", 16), false, {{ChartRole::Set2, 2}}},
    };
    for (const Case& c : cases) {
        ChartModel target;
        for (int n : {ChartRole::Set1, ChartRole::Set2, ChartRole::Raw1, ChartRole::Raw2})
            Fill(target.Series(n), {{1, 1}, {2, 2}});
        SetDecimalSeparator(QLatin1Char(','));
        const CsvImportResult result = ImportCsvBytes(c.file, target);
        EXPECT_EQ(result.pairFound, c.pairFound) << c.name;
        // errorText is empty exactly when a pair was found.
        EXPECT_EQ(result.errorText.isEmpty(), c.pairFound) << c.name;
        EXPECT_EQ(DecimalSeparator(), QLatin1Char('.')) << c.name;
        for (const auto& [n, count] : c.counts)
            EXPECT_EQ(target.Series(n).Count(), count) << c.name << " " << n;
    }
}

// The quotes are dropped and the fields are joined by ';'. The first 40 characters ("Frequency in
// Hz;" is 16, "Level in dBuV;" is 14 and "Comment he" is 10) are followed by six dots. A line as
// short as "short;" is quoted whole without dots.
TEST_F(CsvExport, TheNoPairBoxCutsTheHeaderAtFortyCharacters) {
    ChartModel target;
    const CsvImportResult result =
        ImportCsvBytes("\"Frequency in Hz\";\"Level in dBuV\";\"Comment here\"\r\n1;2;3\r\n", target);
    EXPECT_FALSE(result.pairFound);
    EXPECT_EQ(result.errorText,
              "CSV-Import not possible, no valid column label pair found\n"
              "In line:Frequency in Hz;Level in dBuV;Comment he......\n"
              "Use for seperation \";\" For enclosure \"n\" For decimal mark \",\" \n"
              "Use at least one pair of column labels in the first row of the csv file:\n"
              "\"Set1_Freq[Hz]\";\"Set1_Level[dBuV]\";\n"
              "\"Set2_Freq[Hz]\";\"Set2_Level[dBuV]\";\n"
              "\"Raw1_Freq[Hz]\";\"Raw1_Level[dBuV]\";\n"
              "\"Raw2_Freq[Hz]\";\"Raw2_Level[dBuV]\"");
    EXPECT_TRUE(CsvNoPairText("short;").contains("\nIn line:short;\n"));
}

// A path that cannot be opened gives opened == false and leaves every series as it was.
TEST_F(CsvExport, AFileThatCannotBeReadChangesNothing) {
    Fill(chart.Series(ChartRole::Set1), {{1, 1}});
    const CsvImportResult result = ImportCsvFile(dir.filePath("missing.csv"), chart);
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(chart.Series(ChartRole::Set1).Count(), 1);
}
