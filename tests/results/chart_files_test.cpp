// The chart file writer and readers: golden bytes, round trips, what each reader takes, and what
// a damaged or foreign file does (nothing).

#include <QBuffer>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

#include <cmath>
#include <limits>

#include "chart_files_fixture.h"
#include "results/chart_file_format.h"
#include "results/label_slots.h"

namespace quorvel {
namespace {

// Tests build whole files by concatenating these kChartRecordSize-byte records; EncodeChartRecord
// writes the record into the uninitialised buffer.
QByteArray Record(int tag, int index, double a, double b) {
    QByteArray bytes(kChartRecordSize, Qt::Uninitialized);
    EncodeChartRecord({tag, index, a, b}, bytes.data());
    return bytes;
}

class ChartFileTest : public ChartFilesFixture {};

// A record is a 4-byte tag, a 4-byte index and two 8-byte doubles, little endian and unpadded, 24
// bytes in all. This is the same layout Python reads later as '<iidd'. The last check shows that
// decoding gives the encoded fields back.
TEST_F(ChartFileTest, RecordCodecIsLittleEndianWithoutPadding) {
    EXPECT_EQ(sizeof(ChartFileRecord), 24u);
    EXPECT_EQ(Record(-1, 0, 150.0, 30000.0).toHex(' '),
              "ff ff ff ff 00 00 00 00 00 00 00 00 00 c0 62 40 00 00 00 00 00 4c dd 40");
    EXPECT_EQ(Record(-32, 5, 59.0, -1.0).toHex(' '),
              "e0 ff ff ff 05 00 00 00 00 00 00 00 00 80 4d 40 00 00 00 00 00 00 f0 bf");
    const ChartFileRecord back = DecodeChartRecord(Record(-3, 1, 86.0, 32.0).constData());
    EXPECT_EQ(back, (ChartFileRecord{-3, 1, 86.0, 32.0}));
}

TEST_F(ChartFileTest, LineListsNumberTheirLinesAndSkipEmptyOnes) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ChartRecordWriter writer(buffer);
    writer.WriteStringListRecords(-31, {"ab", "", "c"});
    writer.WriteTextRecords(-12, "");
    writer.WriteTextRecords(-13, "x");
    // Finish must succeed before the buffer is decoded; only whole 24-byte records are read back.
    ASSERT_TRUE(writer.Finish());
    std::vector<ChartFileRecord> records;
    for (qsizetype i = 0; i < bytes.size() / kChartRecordSize; ++i)
        records.push_back(DecodeChartRecord(bytes.constData() + i * kChartRecordSize));
    EXPECT_EQ(records, (std::vector<ChartFileRecord>{
                           {-31, 1, 'a', 1}, {-31, 2, 'b', -1}, {-31, 3, 'c', -3}, {-13, 1, 'x', 32}}));
}

// Lim1 is flushed from a table builder and keeps its table, as the Table() check shows. Lim2 gets
// the same x and y values as plain points. The writer must expand the table into single points, so
// both byte arrays must match, with one record for each of the 750 points.
TEST_F(ChartFileTest, ASeriesDrawnFromTableRowsIsWrittenPointByPoint) {
    // Runs of 4 kHz steps (lin) and single points, against the same points held one by one.
    ChartModel chart;
    TablePointsBuilder builder;
    TableRun rule;
    rule.rule = TableLevelRule::Linear;
    rule.p = 9.5;
    rule.q = 0.01;
    rule.r = 40;
    builder.AddPoint(9.5, 40);
    ASSERT_TRUE(builder.AddSteps(9.5, 3000, 4.0, rule, false));
    builder.AddPoint(3000, 70.25, 6);
    builder.Flush(chart.Series(ChartRole::Lim1), QColor());
    ASSERT_NE(chart.Series(ChartRole::Lim1).Table(), nullptr);
    std::vector<double> xs = chart.Series(ChartRole::Lim1).XValues(),
                        ys = chart.Series(ChartRole::Lim1).YValues();
    chart.Series(ChartRole::Lim2).AddPoints(xs, ys);
    QByteArray runs, points;
    // The same writer call runs once for each series, and each writes into its own byte array.
    for (auto [bytes, role] : {std::pair{&runs, ChartRole::Lim1}, std::pair{&points, ChartRole::Lim2}}) {
        QBuffer buffer(bytes);
        buffer.open(QIODevice::WriteOnly);
        ChartRecordWriter writer(buffer);
        writer.WritePoints(2, chart.Series(role));
        ASSERT_TRUE(writer.Finish());
    }
    EXPECT_EQ(runs.size(), 750 * kChartRecordSize);
    EXPECT_EQ(runs, points);
}

// Mode 1 writes the chart only and mode 2 adds the traces. Any change in record order, tags or
// encoding breaks this byte comparison, so the fixture files would have to be made again.
TEST_F(ChartFileTest, SaveEqualsTheHandMadeFilesByteForByte) {
    GoldenState();
    const struct {
        int mode;
        const char* file;
    } cases[] = {{1, "golden-chart-only.drw"}, {2, "golden-chart-traces.drw"}};
    for (const auto& c : cases) {
        const QString path = Path(QString("saved-%1.drw").arg(c.mode));
        ASSERT_TRUE(files->SaveChartFile(path, c.mode));
        EXPECT_EQ(ReadFile(path), FixtureBytes(c.file)) << c.file;
    }
}

// Before the load, each of these places is given a value that the load's reset must remove: two
// series, two labels, a grid row, a segment count, a set-2 peak line and a caption that carries a
// project name.
TEST_F(ChartFileTest, LoadingTheGoldenFileGivesTheStateBack) {
    // Something in every place the load resets.
    Fill(chart.Series(ChartRole::Raw1), {{1, 1}});
    Fill(chart.Series(ChartRole::Trace2Set1), {{1, 1}});
    CreateChartLabel(marks, "old", 9, {}, {10, 10});
    CreateChartLabel(marks, "older", 9, {}, {10, 10});
    grid.SetValue(ProjectRow::Cable, "c.cac");
    m.tables.Set1Segments.Count = 3;
    m.peakResults.Set(2).AddPeakLine("old peak");
    view.caption = "Quorvel [p.prj]";
    core.state.EditionCaptionSuffix = " Pro";

    ASSERT_TRUE(files->LoadChartFile(WriteFile("g.drw", FixtureBytes("golden-chart-traces.drw"))));

    EXPECT_EQ(chart.BottomAxis().Minimum(), 150);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 30000);
    EXPECT_EQ(chart.LeftAxis().Minimum(), 0);
    EXPECT_EQ(chart.LeftAxis().Maximum(), 100);
    // The caption becomes the file's project text "Quorvel" plus the edition suffix " Pro"; the
    // earlier "[p.prj]" is gone.
    EXPECT_EQ(view.caption, "Quorvel Pro");
    const ChartLabelSlot& label = marks.ChartLabelSlots[1];
    EXPECT_TRUE(label.inUse);
    EXPECT_EQ(label.text, "Hi");
    EXPECT_EQ(label.X, 1000);
    EXPECT_EQ(label.Y, 50);
    EXPECT_EQ(label.Float, 0);
    EXPECT_EQ(label.fontSize, 10);
    // The two labels created before the load are gone: slot 1 now holds the file's label, and slot
    // 2 is free.
    EXPECT_FALSE(marks.ChartLabelSlots[2].inUse);

    // The meta fields take the file's texts. The frequency texts are the axis values times 1000,
    // so 150 becomes "150000" and 30000 becomes "30000000".
    EXPECT_EQ(meta.ver, "V 0 9 . 1 9  BN=4 3 5 5 0 ");
    EXPECT_EQ(meta.proj, "Quorvel");
    EXPECT_EQ(meta.lim1, "a.lim");
    EXPECT_EQ(meta.gap1, "6");
    EXPECT_EQ(meta.cable, "");
    EXPECT_EQ(meta.lowF, "150000");
    EXPECT_EQ(meta.highF, "30000000");
    EXPECT_EQ(meta.lowP, "0");
    EXPECT_EQ(meta.highP, "100");

    // The grid keeps what the reset put there; only the axes come from the file.
    EXPECT_EQ(grid.Value(ProjectRow::Limit1), "none");
    EXPECT_EQ(grid.Value(ProjectRow::Cable), "none");
    EXPECT_EQ(grid.Value(ProjectRow::Margin1), "0");
    EXPECT_EQ(grid.Value(ProjectRow::ChartStart), "150000");
    EXPECT_EQ(grid.Value(ProjectRow::ChartStop), "30000000");
    EXPECT_EQ(grid.Value(ProjectRow::High), "100");
    EXPECT_EQ(grid.Value(ProjectRow::Low), "0");
    EXPECT_EQ(m.tables.Set1Segments.Count, 0);

    // Set 1's display lists are derived from the stored texts. The peak text
    // "3;1234.50;41.20;-6.80;..." gives the line "3  1234.50kHz 41.20dBuV Margin -6.80dB",
    // frequency 1234.50 and level 41.20. The QP text's fourth field, 1234.60, becomes the QP
    // frequency.
    const PeakSetResults& s1 = m.peakResults.Set(1);
    EXPECT_EQ(s1.peakLines, QStringList{"3  1234.50kHz 41.20dBuV Margin -6.80dB"});
    EXPECT_EQ(s1.peakFreqs, QStringList{"1234.50"});
    EXPECT_EQ(s1.peakLevels, QStringList{"41.20"});
    EXPECT_EQ(s1.peakTexts, QStringList{"3;1234.50;41.20;-6.80;56.00;0.00;POS;"});
    EXPECT_EQ(s1.qpLines, QStringList{"3  [QP 9000] 1234.50kHz --> 1234.60kHz 38.10dBuV"});
    EXPECT_EQ(s1.qpFreqs, QStringList{"1234.60"});
    EXPECT_EQ(s1.qpLevels, QStringList{"38.10"});
    EXPECT_EQ(s1.qpTexts, QStringList{"3;9000;1234.50;1234.60;38.10;"});
    EXPECT_TRUE(m.peakResults.Set(2).peakLines.isEmpty());

    EXPECT_EQ(Points(chart.Series(ChartRole::Set1)),
              (std::vector<std::pair<double, double>>{{150, 40.5}, {151, 41.25}}));
    EXPECT_EQ(Points(chart.Series(ChartRole::Lim1)),
              (std::vector<std::pair<double, double>>{{150, 56}, {30000, 46}}));
    EXPECT_EQ(Points(chart.Series(ChartRole::Trace1Set1)),
              (std::vector<std::pair<double, double>>{{150, 30}}));
    // Series that the file does not hold end up empty after the load.
    EXPECT_TRUE(chart.Series(ChartRole::Raw1).IsEmpty());
    EXPECT_TRUE(chart.Series(ChartRole::Trace2Set1).IsEmpty());
    EXPECT_EQ(view.labels[1], "Trace1: r.drw");
    EXPECT_EQ(view.labels[2], "Trace2:");
}

// A mode 1 file carries no traces: the trace series are emptied, but the trace caption
// "earlier.drw" set before the load stays as it was.
TEST_F(ChartFileTest, AChartOnlyFileEmptiesTheTracesButKeepsTheirCaptions) {
    view.labels[1] = "Trace1: earlier.drw";
    Fill(chart.Series(ChartRole::Trace1Set1), {{1, 1}});
    ASSERT_TRUE(files->LoadChartFile(WriteFile("g.drw", FixtureBytes("golden-chart-only.drw"))));
    EXPECT_EQ(view.labels[1], "Trace1: earlier.drw");
    EXPECT_TRUE(chart.Series(ChartRole::Trace1Set1).IsEmpty());
}

// All kChartLabelSlots slots are filled, with negative anchors (slot 1 has X -1900, Y -1), Float 0
// or -1 and sizes 6 to 12. Each character travels as a double, so code units such as µ and € must
// come back unchanged.
TEST_F(ChartFileTest, RoundTripKeepsFiftyLabelsCaptionsMetaDataAndAllFourLineLists) {
    for (int s = 1; s <= kChartLabelSlots; ++s) {
        ChartLabelSlot& slot = marks.ChartLabelSlots[size_t(s)];
        slot.inUse = true;
        slot.text = QString("L%1 \u00b5V \u20ac").arg(s);  // code units above Latin-1 too
        slot.X = 100 * s - 2000;
        slot.Y = -s;
        slot.Float = s % 3 == 0 ? 0 : -1;
        slot.fontSize = 6 + s % 7;
    }
    chart.BottomAxis().SetMinMax(9, 1000000);
    chart.LeftAxis().SetMinMax(-20, 120);
    view.caption = "Quorvel [emc proj.prj] [z.cmp]";
    view.labels = {"Chart:", "Trace1: a.drw", "Trace2: b.drw", "Trace3: c.drw"};
    // Row k of kStoredRows gets "value k", and the meta fields at the end are listed in the same
    // order, so this ties the stored row order to the meta field order.
    for (size_t k = 0; k < std::size(kStoredRows); ++k)
        grid.SetValue(kStoredRows[k], QString("value %1").arg(k));
    m.peakResults.Set(1).qpTexts = {"1;120000;30.00;30.01;40.00;", "2;9000;150.00;150.20;50.00;"};
    m.peakResults.Set(2).qpTexts = {"1;200;0.15;0.16;60.00;"};
    m.peakResults.Set(1).peakTexts = {"1;30.00;41.00;-9.00;50.00;0.00;POS;",
                                      "2;150.00;55.00;-1.00;56.00;0.00;QPEAK;"};
    m.peakResults.Set(2).peakTexts = {"1;0.15;61.00;2.00;59.00;0.00;AVG;"};
    // These are the series numbers that a mode 2 file is expected to carry. Each gets two points
    // that differ per series, so a point loaded into the wrong series fails the check.
    for (int n : {1, 7, 2, 3, 4, 5, 8, 9, 10, 11, 14, 15, 27, 12, 13, 19, 20, 21, 22})
        Fill(chart.Series(n), {{9.0 + n, n * 0.5}, {500.0, -n * 1.25}});
    // ChartFileBytes yields the file contents without writing a file; the size must be a whole
    // number of records.
    const QByteArray saved = files->ChartFileBytes(2);
    ASSERT_TRUE(saved.size() % kChartRecordSize == 0);

    // Everything away, then back from the file.
    ClearAllLabels(marks);
    // Series 1 to 29 are cleared, so every point checked afterwards must have come from the file.
    for (int n = 1; n <= 29; ++n) chart.Series(n).Clear();
    for (int set : {1, 2}) m.peakResults.Set(set) = PeakSetResults();
    view.labels = {"Chart:", "Trace1:", "Trace2:", "Trace3:"};
    ASSERT_TRUE(files->LoadChartFile(WriteFile("r.drw", saved)));

    for (int s = 1; s <= kChartLabelSlots; ++s) {
        const ChartLabelSlot& slot = marks.ChartLabelSlots[size_t(s)];
        ASSERT_TRUE(slot.inUse) << s;
        EXPECT_EQ(slot.text, QString("L%1 \u00b5V \u20ac").arg(s));
        EXPECT_EQ(slot.X, 100 * s - 2000);
        EXPECT_EQ(slot.Y, -s);
        EXPECT_EQ(slot.Float, s % 3 == 0 ? 0 : -1);
        EXPECT_EQ(slot.fontSize, 6 + s % 7);
    }
    EXPECT_EQ(view.labels[3], "Trace3: c.drw");
    EXPECT_EQ(meta.proj, "Quorvel [emc proj.prj] [z.cmp]");
    const QString* fields[] = {&meta.lim1, &meta.lim2,    &meta.cable,  &meta.lisn, &meta.amp,
                               &meta.ant,  &meta.gap1,    &meta.gap2,   &meta.seg1, &meta.seg2,
                               &meta.inf,  &meta.seg1_rt, &meta.seg2_rt};
    for (size_t k = 0; k < std::size(fields); ++k) EXPECT_EQ(*fields[k], QString("value %1").arg(k));
    EXPECT_EQ(m.peakResults.Set(1).qpTexts.size(), 2);
    EXPECT_EQ(m.peakResults.Set(2).qpTexts, QStringList{"1;200;0.15;0.16;60.00;"});
    EXPECT_EQ(m.peakResults.Set(1).peakTexts.size(), 2);
    EXPECT_EQ(m.peakResults.Set(2).peakLines, QStringList{"1  0.15kHz 61.00dBuV Margin 2.00dB"});
    EXPECT_EQ(m.peakResults.Set(1).qpLines[1], "2  [QP 9000] 150.00kHz --> 150.20kHz 50.00dBuV");
    for (int n : {1, 7, 2, 3, 4, 5, 8, 9, 10, 11, 14, 15, 27, 12, 13, 19, 20, 21, 22})
        EXPECT_EQ(Points(chart.Series(n)),
                  (std::vector<std::pair<double, double>>{{9.0 + n, n * 0.5}, {500.0, -n * 1.25}}))
            << n;
    // A load also sets draw colours: Math is drawn red, and Margin1 takes the Lim1 colour of the
    // chart palette.
    EXPECT_EQ(chart.Series(ChartRole::Math).DrawColour(), QColor(Qt::red));
    EXPECT_EQ(chart.Series(ChartRole::Margin1).DrawColour(), chart.Colours().Lim1);
}

// A chart to compare against after a refused load.
struct ChartPrint {
    std::vector<std::pair<double, double>> set1;
    QString label, ver, caption, limit1;
    double bottomMax = 0;
    int messages = 0;
    bool operator==(const ChartPrint&) const = default;
};

class ChartFileRobustness : public ChartFilesFixture {
  protected:
    // This state differs from every fixture file, so any partial load would change the snapshot.
    void SetUp() override {
        ChartFilesFixture::SetUp();
        Fill(chart.Series(ChartRole::Set1), {{1, 2}, {3, 4}});
        CreateChartLabel(marks, "keep", 9, {}, {10, 10});
        meta.ver = "V 1 ";
        view.caption = "Quorvel [p.prj]";
        grid.SetValue(ProjectRow::Limit1, "l.lim");
        chart.BottomAxis().SetMinMax(10, 20);
    }
    ChartPrint Print() const {
        return {Points(chart.Series(ChartRole::Set1)),
                marks.ChartLabelSlots[1].text,
                meta.ver,
                view.caption,
                grid.Value(ProjectRow::Limit1),
                chart.BottomAxis().Maximum(),
                int(MainMessagePanel().Lines().size())};
    }
};

// Each broken file goes to the chart loader, the raw loader and the reference-trace loader. Each
// call must return false, add exactly one red line "not a chart file" followed by the path, and
// leave everything else as it was.
TEST_F(ChartFileRobustness, RefusedFilesChangeNothingAndSaySo) {
    const QByteArray golden = FixtureBytes("golden-chart-only.drw");
    QByteArray random(1024, Qt::Uninitialized);
    // A fixed seed makes the random kilobyte the same on every run.
    QRandomGenerator generator(27);
    for (char& c : random) c = char(generator.bounded(256));
    QByteArray nanA = golden;
    // The NaN is placed in a text record (record 3) and the infinity in a Set1 point (record 50).
    // A single non-finite value refuses the whole file, wherever it stands.
    nanA.replace(3 * kChartRecordSize, kChartRecordSize,
                 Record(-3, 2, std::numeric_limits<double>::quiet_NaN(), 32.0));
    QByteArray infB = golden;
    infB.replace(50 * kChartRecordSize, kChartRecordSize,
                 Record(7, 0, 150, std::numeric_limits<double>::infinity()));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"random 1 KB", random},
        {"NaN a", nanA},
        {"infinite b", infB},
        {"first record not -1", golden.mid(kChartRecordSize)},
        {"first record index 1", Record(-1, 1, 150, 30000) + golden.mid(kChartRecordSize)},
        {"less than one record", golden.left(23)},
    };
    for (const auto& c : cases) {
        const QString path = WriteFile("bad.drw", c.bytes);
        for (int reader = 0; reader < 3; ++reader) {
            const ChartPrint before = Print();
            bool loaded = true;
            if (reader == 0) loaded = files->LoadChartFile(path);
            if (reader == 1) loaded = files->LoadRawChartFile(path);
            if (reader == 2)
                loaded = files->LoadReferenceTraceFile(path, chart.Series(ChartRole::Set1),
                                                       chart.Series(ChartRole::Set2), Qt::red, Qt::blue);
            EXPECT_FALSE(loaded) << c.name << " reader " << reader;
            ChartPrint after = Print();
            EXPECT_EQ(after.messages, before.messages + 1) << c.name;
            // The message count is checked on its own and then set equal, so the struct comparison
            // covers only the chart state.
            after.messages = before.messages;
            EXPECT_EQ(after, before) << c.name << " reader " << reader;
            EXPECT_EQ(MainMessagePanel().Lines().back().text,
                      MessageText(ChartFileMessage::kNotChartFile) + " " + path);
            EXPECT_EQ(MainMessagePanel().Lines().back().colour, kMessageRed);
        }
    }
}

// A folder named like a chart file and a missing file each add one message. The last one begins
// with kNotOpened and is followed by more text.
TEST_F(ChartFileRobustness, AFileThatCannotBeReadChangesNothing) {
    const ChartPrint before = Print();
    QDir(root.path()).mkpath("folder.drw");
    EXPECT_FALSE(files->LoadChartFile(Path("folder.drw")));
    EXPECT_FALSE(files->LoadChartFile(Path("missing.drw")));
    ChartPrint after = Print();
    EXPECT_EQ(after.messages, before.messages + 2);
    after.messages = before.messages;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(MainMessagePanel().Lines().back().text.startsWith(MessageText(ChartFileMessage::kNotOpened)));
}

// These damaged files still load. The golden content must come through whole, and the foreign
// records must neither change it nor add labels, peaks or points.
TEST_F(ChartFileRobustness, DamageThatTheReaderIgnores) {
    const QByteArray golden = FixtureBytes("golden-chart-only.drw");
    // The golden file with one record put in before the points (record 79 is the first point).
    auto withRecord = [&golden](const QByteArray& record) {
        QByteArray bytes = golden;
        bytes.insert(golden.size() - 4 * kChartRecordSize, record);
        return bytes;
    };
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"partial last record", golden + Record(7, 2, 152, 42).left(17)},
        {"unknown tags", withRecord(Record(99, 0, 1, 2) + Record(-50, 1, 65, 32) + Record(25, 0, 150, 1))},
        {"label text for slot 0 and 51", withRecord(Record(-6, 3, 'x', 0) + Record(-6, 4, 'y', 51))},
        {"label text for a slot without label", withRecord(Record(-6, 3, 'z', 2))},
        {"a line never closed", withRecord(Record(-33, 1, '7', 1) + Record(-33, 2, ';', 1))},
        {"code unit out of range",
         withRecord(Record(-6, 3, 70000, 1) + Record(-6, 4, -5, 1) + Record(-11, 8, 1e300, 32))},
        {"label sizes beyond the labels", withRecord(Record(-7, 3, 99, 0) + Record(-7, 4, 1e12, 0))},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(files->LoadChartFile(WriteFile("d.drw", c.bytes))) << c.name;
        EXPECT_EQ(marks.ChartLabelSlots[1].text, "Hi") << c.name;
        EXPECT_EQ(marks.ChartLabelSlots[1].fontSize, 10) << c.name;
        EXPECT_FALSE(marks.ChartLabelSlots[2].inUse) << c.name;
        EXPECT_EQ(meta.proj, "Quorvel") << c.name;
        EXPECT_EQ(m.peakResults.Set(1).peakTexts.size(), 1) << c.name;
        EXPECT_TRUE(m.peakResults.Set(2).peakTexts.isEmpty()) << c.name;
        EXPECT_EQ(Points(chart.Series(ChartRole::Set1)),
                  (std::vector<std::pair<double, double>>{{150, 40.5}, {151, 41.25}}))
            << c.name;
        EXPECT_TRUE(chart.Series(ChartRole::FadeKept1).IsEmpty()) << c.name;
    }
}

// The count record claims 1e300 labels and 60 records follow, but only 50 slots are filled. Slot s
// takes the -4 record with index s+1, so slot 50 takes k = 49 and gets X 49. The -5 records give
// Float 0. FreeLabelSlot returning 0 shows that no slot is left free.
TEST_F(ChartFileRobustness, HugeLabelCountsFillFiftySlotsAtMost) {
    QByteArray bytes = Record(-1, 0, 1, 2) + Record(-4, 1, 1e300, 61);
    for (int k = 0; k < 60; ++k) bytes += Record(-4, 2 + k, k, -k);
    bytes += Record(-5, 1, 50, 61);
    for (int k = 0; k < 60; ++k) bytes += Record(-5, 2 + k, 0, 0);
    for (int k = 0; k < 60; ++k) bytes += Record(-6, 1 + k, 'a', 1 + k);
    ASSERT_TRUE(files->LoadChartFile(WriteFile("many.drw", bytes)));
    EXPECT_EQ(marks.ChartLabelSlots[50].text, "a");
    EXPECT_EQ(marks.ChartLabelSlots[50].X, 49);
    EXPECT_EQ(marks.ChartLabelSlots[50].Float, 0);
    EXPECT_EQ(FreeLabelSlot(marks), 0);
}

// The record with index 2 anchors slot 1 and the one with index 3 anchors slot 2. Anchors too
// large for an int leave 0. 2000.5 rounds to 2001 and -7.5 rounds to -8.
TEST_F(ChartFileRobustness, ALabelAnchorBeyondAnyChartStaysAtZero) {
    const QByteArray bytes = Record(-1, 0, 1, 2) + Record(-4, 1, 50, 61) + Record(-4, 2, 1e300, -1e300) +
                             Record(-4, 3, 2000.5, -7.5);
    ASSERT_TRUE(files->LoadChartFile(WriteFile("anchor.drw", bytes)));
    EXPECT_EQ(marks.ChartLabelSlots[1].X, 0);
    EXPECT_EQ(marks.ChartLabelSlots[1].Y, 0);
    EXPECT_EQ(marks.ChartLabelSlots[2].X, 2001);  // halves away from zero
    EXPECT_EQ(marks.ChartLabelSlots[2].Y, -8);
}

// The bottom axis (500, 500) and the left axis (80, -10) are not taken, so the bottom axis keeps
// its SetUp range of 10 to 20. The meta texts still take the file's values, with 500 × 1000 giving
// "500000".
TEST_F(ChartFileRobustness, AnAxisWhoseMinimumIsNotBelowItsMaximumLeavesTheAxis) {
    ASSERT_TRUE(
        files->LoadChartFile(WriteFile("axis.drw", Record(-1, 0, 500, 500) + Record(-2, 0, 80, -10))));
    EXPECT_EQ(chart.BottomAxis().Minimum(), 10);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 20);
    EXPECT_EQ(meta.lowF, "500000");
    EXPECT_EQ(meta.highF, "500000");
    EXPECT_EQ(meta.lowP, "80");
    EXPECT_EQ(meta.highP, "-10");
}

// Random damage to the golden files: flipped bytes, cut files, records repeated or dropped. No
// reader may crash; the labels stay within their slots.
TEST_F(ChartFileRobustness, SeededMutationsNeverCrashAnyReader) {
    // The compensation file golden.cmp is mutated as well, and every mutation goes to all four
    // readers, including LoadCompensationFile. Only survival and label text length are checked,
    // not what loaded.
    const QByteArray sources[] = {FixtureBytes("golden-chart-only.drw"),
                                  FixtureBytes("golden-chart-traces.drw"), FixtureBytes("golden.cmp")};
    QRandomGenerator generator(0x27);
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = sources[generator.bounded(3)];
        const int kind = generator.bounded(4);
        if (kind == 0) {
            for (int k = 0, n = 1 + generator.bounded(8); k < n; ++k)
                bytes[generator.bounded(int(bytes.size()))] = char(generator.bounded(256));
        } else if (kind == 1) {
            bytes.truncate(generator.bounded(int(bytes.size()) + 1));
        } else if (kind == 2) {
            // The repeat starts on a record boundary and copies one to four records; mid stops at
            // the end of the data.
            const int at = generator.bounded(int(bytes.size() / kChartRecordSize)) * kChartRecordSize;
            bytes.insert(at, bytes.mid(at, kChartRecordSize * (1 + generator.bounded(4))));
        } else {
            const int at = generator.bounded(int(bytes.size() / kChartRecordSize)) * kChartRecordSize;
            bytes.remove(at, kChartRecordSize);
        }
        const QString path = WriteFile("m.drw", bytes);
        files->LoadChartFile(path);
        files->LoadRawChartFile(path);
        files->LoadReferenceTraceFile(path, chart.Series(12), chart.Series(13), Qt::red, Qt::blue);
        files->LoadCompensationFile(path);
        for (int s = 1; s <= kChartLabelSlots; ++s) {
            const ChartLabelSlot& slot = marks.ChartLabelSlots[size_t(s)];
            if (slot.inUse) {
                ASSERT_LE(slot.text.size(), 200);
            }
        }
    }
}

// Python's struct module reads what we write, and a file it writes loads here.
TEST_F(ChartFileTest, PythonStructReadsOurFilesAndWritesOnesWeLoad) {
    // The mode 2 file is unpacked with '<iidd'. The script prints the record count, the -3 text
    // built from both a and b as characters, the -8 caption and the tag 7 points. It then writes
    // its own file: axes 100 to 200 and -5 to 95, project text "Q", two tag 9 points, and the -33
    // line "1;2;3;4;" closed by -1 on its last character.
    GoldenState();
    const QString ours = Path("ours.drw");
    ASSERT_TRUE(files->SaveChartFile(ours, 2));
    QProcess python;
    python.start(
        "python3",
        {"-c",
         "import struct,sys\n"
         "data=open(sys.argv[1],'rb').read()\n"
         "recs=list(struct.iter_unpack('<iidd',data))\n"
         "print(len(recs))\n"
         "print(''.join(chr(int(a))+chr(int(b)) for t,i,a,b in recs if t==-3))\n"
         "print(''.join(chr(int(a)) for t,i,a,b in recs if t==-8))\n"
         "print(';'.join('%g,%g' % (a,b) for t,i,a,b in recs if t==7))\n"
         "recs=[(-1,0,100.0,200.0),(-2,0,-5.0,95.0),(-11,1,ord('Q'),32.0),(9,0,100.0,12.5),(9,1,150.0,13.5)]"
         "\n"
         "recs+=[(-33,k+1,ord(c),-1.0 if k==len('1;2;3;4;')-1 else 1.0) for k,c in enumerate('1;2;3;4;')]\n"
         "open(sys.argv[2],'wb').write(b''.join(struct.pack('<iidd',*r) for r in recs))\n",
         ours, Path("python.drw")});
    // The wait is bounded to 30 seconds; a missing or hanging python3 fails here.
    ASSERT_TRUE(python.waitForFinished(30000));
    const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    // If Python wrote fewer lines than expected, its error output is shown in the failure message.
    ASSERT_GE(out.size(), 4) << python.readAllStandardError().toStdString();
    EXPECT_EQ(out[0].toInt(), FixtureBytes("golden-chart-traces.drw").size() / kChartRecordSize);
    EXPECT_EQ(out[1], "V 0 9 . 1 9  BN=4 3 5 5 0 ");
    EXPECT_EQ(out[2], "Trace1: r.drw");
    EXPECT_EQ(out[3], "150,40.5;151,41.25");

    ASSERT_TRUE(files->LoadChartFile(Path("python.drw")));
    EXPECT_EQ(chart.BottomAxis().Maximum(), 200);
    EXPECT_EQ(chart.LeftAxis().Minimum(), -5);
    EXPECT_EQ(meta.proj, "Q");
    EXPECT_EQ(Points(chart.Series(ChartRole::Set2)),
              (std::vector<std::pair<double, double>>{{100, 12.5}, {150, 13.5}}));
    // The -33 line "1;2;3;4;" becomes set 2's peak line, with 2 as the frequency, 3 as the level
    // and 4 as the margin.
    EXPECT_EQ(m.peakResults.Set(2).peakLines, QStringList{"1  2kHz 3dBuV Margin 4dB"});
}

// The null point at 151 is not written, but the 152 point keeps index 2. The index is the point's
// place in the series, and the loader accepts the missing index 1.
TEST_F(ChartFileTest, AGapIsLeftOutOfTheFile) {
    chart.Series(ChartRole::Set1).AddXY(150, 40);
    chart.Series(ChartRole::Set1).AddNullXY(151);
    chart.Series(ChartRole::Set1).AddXY(152, 42);
    const QByteArray bytes = files->ChartFileBytes(1);
    std::vector<ChartFileRecord> points;
    for (qsizetype i = 0; i < bytes.size() / kChartRecordSize; ++i) {
        const ChartFileRecord r = DecodeChartRecord(bytes.constData() + i * kChartRecordSize);
        if (r.tag == ChartRole::Set1) points.push_back(r);
    }
    EXPECT_EQ(points, (std::vector<ChartFileRecord>{{7, 0, 150, 40}, {7, 2, 152, 42}}));
    EXPECT_TRUE(files->LoadChartFile(WriteFile("gap.drw", bytes)));
}

// The target already holds 100 records of 'x'. After the save the file equals the golden bytes,
// with no old tail left.
TEST_F(ChartFileTest, SavingOverALongerFileLeavesOnlyTheNewRecords) {
    const QString path = WriteFile("long.drw", QByteArray(100 * kChartRecordSize, 'x'));
    GoldenState();
    ASSERT_TRUE(files->SaveChartFile(path, 1));
    EXPECT_EQ(ReadFile(path), FixtureBytes("golden-chart-only.drw"));
}

// The old content "old" survives, and the panel's last line is kNotSaved followed by the path. A
// folder that does not exist also makes the save return false.
TEST_F(ChartFileTest, AFailedSaveKeepsTheOldFile) {
    // The longest name a file may have: the writer's temporary file beside it cannot be made.
    const QString path = WriteFile(QString(250, 'n') + ".drw", "old");
    GoldenState();
    EXPECT_FALSE(files->SaveChartFile(path, 2));
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(MainMessagePanel().Lines().back().text, MessageText(ChartFileMessage::kNotSaved) + " " + path);
    EXPECT_FALSE(files->SaveChartFile(Path("no/such/folder/x.drw"), 1));
}

// The records read in one check and one decode pass: the points of the tags asked for, each tag's
// in file order, the other records in file order.
TEST_F(ChartFileTest, ReadingSplitsThePointsByTagInFileOrder) {
    QByteArray bytes = Record(-1, 0, 150, 30000) + Record(7, 0, 300, 1) + Record(1, 0, 10, 2) +
                       Record(-12, 1, 'a', 32) + Record(7, 1, 100, 3) + Record(9, 0, 5, 6) +
                       Record(1, 1, 20, 4) + Record(-2, 0, 0, 80) + Record(7, 2, 200, 5);
    bytes.append("abc");  // a trailing part of a record is not read
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const int tags[] = {7, 1};
    ChartRecords::Outcome outcome = ChartRecords::Outcome::Unreadable;
    auto records = ChartRecords::Read(buffer, ChartRecords::Kind::Chart, tags, &outcome);
    ASSERT_TRUE(records);
    EXPECT_EQ(outcome, ChartRecords::Outcome::Read);
    EXPECT_EQ(records->Others(),
              (std::vector<ChartFileRecord>{{-1, 0, 150, 30000}, {-12, 1, 'a', 32}, {-2, 0, 0, 80}}));
    EXPECT_EQ(records->PointCount(7), 3);
    EXPECT_EQ(records->PointCount(9), 1);
    std::vector<double> xs, ys;
    records->TakePoints(7, xs, ys);
    EXPECT_EQ(xs, (std::vector<double>{300, 100, 200}));
    EXPECT_EQ(ys, (std::vector<double>{1, 3, 5}));
    // TakePoints replaces the contents of xs and ys, so the tag 7 values are gone.
    records->TakePoints(1, xs, ys);
    EXPECT_EQ(xs, (std::vector<double>{10, 20}));
    records->TakePoints(9, xs, ys);  // counted, not asked for
    EXPECT_TRUE(xs.empty());
}

// A series loads as the points added in file order would make it: sorted by x, equal x in file
// order, whatever the order in the file.
TEST_F(ChartFileTest, PointsOutOfOrderLoadAsAddedOneByOne) {
    const std::vector<std::pair<double, double>> points = {{200, 1}, {100, 2}, {200, 3}, {50, 4}, {100, 5}};
    QByteArray bytes = Record(-1, 0, 150, 30000);
    int index = 0;
    for (const auto& [x, y] : points) bytes += Record(ChartRole::Set1, index++, x, y);
    ASSERT_TRUE(files->LoadChartFile(WriteFile("unsorted.drw", bytes)));
    ChartModel added;
    for (const auto& [x, y] : points) added.Series(ChartRole::Set1).AddXY(x, y);
    EXPECT_EQ(Points(chart.Series(ChartRole::Set1)), Points(added.Series(ChartRole::Set1)));
}

// The storage a load's replaced series give back: the next load takes the smallest piece with room
// enough; what a load neither took nor gave back is let go at its end.
TEST(ChartLoadStorageTest, TheSmallestPieceWithRoomIsTakenAndOnlyTheLastLoadsAreKept) {
    // Given pieces of 100, 10 and 1000 doubles are kept, and an empty vector is not, which makes
    // 1110. Take(50) returns the 100 piece emptied, leaving 1010. Take(2000) finds no piece and
    // allocates. At the next EndOfLoad the 10 and 1000 pieces, neither taken nor given back, are
    // let go, leaving only the 7.
    ChartLoadStorage storage;
    const auto piece = [](std::size_t capacity) {
        std::vector<double> v(capacity, 1.0);
        return v;
    };
    storage.Give(piece(100));
    storage.Give(piece(10));
    storage.Give(piece(1000));
    storage.Give(std::vector<double>());  // no storage: not kept
    storage.EndOfLoad();
    EXPECT_EQ(storage.Bytes(), 1110 * sizeof(double));
    std::vector<double> taken = storage.Take(50);
    EXPECT_EQ(taken.capacity(), 100u);
    EXPECT_TRUE(taken.empty());
    EXPECT_GE(storage.Take(2000).capacity(), 2000u);  // none large enough: fresh
    EXPECT_EQ(storage.Bytes(), 1010 * sizeof(double));
    storage.Give(piece(7));
    storage.EndOfLoad();
    EXPECT_EQ(storage.Bytes(), 7 * sizeof(double));
}

// Loads one after the other decode into the storage the load before gave back: each shows its own
// file's points and nothing of the earlier ones, larger or smaller.
TEST_F(ChartFileTest, EachLoadShowsOnlyItsOwnPointsWhateverStorageItReuses) {
    // Each file has count Set1 points and count/2 Raw1 points. Alternating 1000-point and 3-point
    // files makes each load decode into storage left by a larger or a smaller previous load, and
    // any stale point would break the comparison.
    const auto file = [&](const QString& name, int count, double level) {
        QByteArray bytes = Record(-1, 0, 150, 30000);
        for (int i = 0; i < count; ++i) bytes += Record(ChartRole::Set1, i, 150 + i, level + i % 3);
        for (int i = 0; i < count / 2; ++i) bytes += Record(ChartRole::Raw1, i, 150 + 2 * i, level - 1);
        return WriteFile(name, bytes);
    };
    const QString large = file("large.drw", 1000, 40), small = file("small.drw", 3, 60);
    for (const QString& path : {large, small, large, small, small}) {
        ASSERT_TRUE(files->LoadChartFile(path));
        const bool isLarge = path == large;
        const int count = isLarge ? 1000 : 3;
        const double level = isLarge ? 40 : 60;
        std::vector<std::pair<double, double>> set1, raw1;
        for (int i = 0; i < count; ++i) set1.emplace_back(150 + i, level + i % 3);
        for (int i = 0; i < count / 2; ++i) raw1.emplace_back(150 + 2 * i, level - 1);
        EXPECT_EQ(Points(chart.Series(ChartRole::Set1)), set1) << path.toStdString();
        EXPECT_EQ(Points(chart.Series(ChartRole::Raw1)), raw1) << path.toStdString();
    }
}

// A file that changes between the check and the decode pass is not taken: refused values or
// points the check did not count could otherwise slip in.
TEST_F(ChartFileRobustness, AFileChangedWhileItIsReadIsNotTaken) {
    // The buffer swaps in different content on its second seek. The test takes that seek as the
    // start of the decode pass, so the check sees the first bytes and the decode sees the second.
    class Changing : public QBuffer {
      public:
        QByteArray second;
        bool seek(qint64 pos) override {
            if (++seeks_ == 2) buffer() = second;
            return QBuffer::seek(pos);
        }

      private:
        int seeks_ = 0;
    };
    const QByteArray axis = Record(-1, 0, 150, 30000), text = Record(-12, 1, 'a', 32);
    const QByteArray first = axis + Record(7, 0, 100, 1) + Record(7, 1, 200, 2) + text;
    const struct {
        const char* name;
        QByteArray second;
    } cases[] = {
        {"a value no longer finite",
         axis + Record(7, 0, 100, 1) + Record(7, 1, 200, std::numeric_limits<double>::quiet_NaN()) + text},
        {"one point more", axis + Record(7, 0, 100, 1) + Record(7, 1, 200, 2) + Record(7, 2, 300, 3)},
        {"one point less", axis + Record(7, 0, 100, 1) + Record(8, 1, 200, 2) + text},
        {"shorter", first.left(2 * kChartRecordSize)},
    };
    for (const auto& c : cases) {
        Changing device;
        device.setData(first);
        device.second = c.second;
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        const int tags[] = {7};
        // The outcome starts as Read, so the check shows that Read itself set it to Unreadable.
        ChartRecords::Outcome outcome = ChartRecords::Outcome::Read;
        EXPECT_FALSE(ChartRecords::Read(device, ChartRecords::Kind::Chart, tags, &outcome)) << c.name;
        EXPECT_EQ(outcome, ChartRecords::Outcome::Unreadable) << c.name;
    }
}

}  // namespace
}  // namespace quorvel
