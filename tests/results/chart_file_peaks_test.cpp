// The peak and quasi-peak lines of a chart file: how the reader collects them among the other
// records, and a file saved after an evaluation where every point is a peak opened again with
// "All Data" (the lists, the print grid rebuilt, the file saved once more).

#include <QBuffer>

#include <cmath>
#include <map>

#include "chart_files_fixture.h"
#include "results/chart_file_format.h"

namespace quorvel {
namespace {

QByteArray Record(int tag, int index, double a, double b) {
    QByteArray bytes(kChartRecordSize, Qt::Uninitialized);
    EncodeChartRecord({tag, index, a, b}, bytes.data());
    return bytes;
}

// A line ends at the record whose b rounds to a negative number (half away from zero); a record
// whose a is no code unit adds nothing; a line never ended is no line. The lines of the four tags
// are collected each on its own, and each other record knows how many lines ended before it.
// Code units beyond Latin-1 come back as they were, beside lines within it.
TEST(ChartFileLinesTest, TheLinesComeInFileOrderBetweenTheOtherRecords) {
    QByteArray bytes = Record(-1, 0, 150, 30000) + Record(-32, 1, 'a', 1) + Record(-33, 1, 'x', 1) +
                       Record(-12, 1, 'm', 32) + Record(-32, 2, 'b', -1) + Record(-33, 2, 70000, -1) +
                       Record(-30, 1, 65.9, -0.4) + Record(-30, 2, 'B', -0.5) + Record(7, 0, 100, 1) +
                       Record(-2, 0, 0, 80) + Record(-31, 1, 0xe9, 1) + Record(-31, 2, 0x20ac, -2) +
                       Record(-33, 3, 0xb5, -3) + Record(-31, 3, 'z', 3);
    const struct {
        ChartRecords::Lines lines;
        std::vector<std::pair<int, QString>> expected;
        std::vector<qsizetype> before;
    } cases[] = {
        {ChartRecords::Lines::Keep,
         {{-32, "ab"}, {-33, "x"}, {-30, "AB"}, {-31, QString::fromUtf16(u"\u00e9\u20ac")}, {-33, "\u00b5"}},
         {0, 0, 3}},
        {ChartRecords::Lines::Skip, {}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const int tags[] = {7};
        auto records = ChartRecords::Read(buffer, ChartRecords::Kind::Chart, tags, nullptr, c.lines);
        ASSERT_TRUE(records);
        EXPECT_EQ(records->Others(),
                  (std::vector<ChartFileRecord>{{-1, 0, 150, 30000}, {-12, 1, 'm', 32}, {-2, 0, 0, 80}}));
        std::vector<qsizetype> before;
        for (size_t k = 0; k < records->Others().size(); ++k) before.push_back(records->LinesBefore(k));
        EXPECT_EQ(before, c.before);
        std::vector<std::pair<int, QString>> lines;
        const ChartFileLines& file = *records->FileLines();
        for (qsizetype k = 0; k < file.Count(); ++k) lines.emplace_back(file.Tag(k), file.Text(k));
        EXPECT_EQ(lines, c.expected);
        std::vector<double> xs, ys;
        records->TakePoints(7, xs, ys);
        EXPECT_EQ(xs, std::vector<double>{100});
    }
}

class ChartFilePeaks : public ChartFilesFixture {
  protected:
    // Set 1: 1000 raw points, set 2: 300, all above their limits (MaxFilter off): every point is a
    // peak. Set 1's detector limits quasi-peaks, so its rows carry the detector limit.
    void EveryPointAPeak() {
        m.tables.Set1Segments.At(1).Det = QStringLiteral("QPEAK");
        Fill(chart.Series(ChartRole::Lim1), {{0, 40}, {100000, 50}});
        Fill(chart.Series(ChartRole::Lim2), {{0, 30}, {100000, 30}});
        for (int i = 0; i < 1000; ++i) chart.Series(ChartRole::Raw1).AddXY(1000 + 1.5 * i, Level(i));
        for (int i = 0; i < 300; ++i) chart.Series(ChartRole::Raw2).AddXY(200 + 3.25 * i, 45 - i % 3);
        for (int set : {1, 2})
            m.peakLists.EvaluatePeaks(
                m.peakLists.RequestFor(set, set == 1 ? ChartRole::Lim1 : ChartRole::Lim2, true));
        // Peak 5 measured twice (the later line counts in the grid), peak 7 once, and a line of a
        // peak that is not in the list.
        PeakSetResults& r = m.peakResults.Set(1);
        r.qpTexts = QStringList{"5;9000;1006.00;1006.10;55.00;", "7;9000;1009.00;1009.00;50.00;",
                                "5;9000;1006.00;1006.20;57.25;", "2000;9000;1.00;1.00;1.00;"};
    }
    static double Level(int i) { return 60 + (i % 7) * 0.125; }
    QStringList Row(int set, int row) const {
        QStringList cells;
        for (int col = 0; col < 12; ++col) cells << m.peakResults.Set(set).printGrid.Cell(col, row);
        return cells;
    }
};

TEST_F(ChartFilePeaks, AnEveryPointPeakFileOpensAgainAsItWasSaved) {
    EveryPointAPeak();
    std::array<std::array<QStringList, 4>, 2> before;
    for (int set : {1, 2}) {
        const PeakSetResults& r = m.peakResults.Set(set);
        before[size_t(set - 1)] = {r.peakLines, r.peakFreqs, r.peakLevels, r.peakTexts};
    }
    ASSERT_EQ(before[0][0].size(), 1000);
    ASSERT_EQ(before[1][0].size(), 300);
    const QString path = Path("peaks.drw");
    ASSERT_TRUE(files->SaveChartFile(path, 2));
    const QByteArray saved = ReadFile(path);

    ASSERT_TRUE(files->LoadAllData(path));
    for (int set : {1, 2}) {
        const PeakSetResults& r = m.peakResults.Set(set);
        const std::array<QStringList, 4> after = {r.peakLines, r.peakFreqs, r.peakLevels, r.peakTexts};
        EXPECT_EQ(after, before[size_t(set - 1)]) << set;
        EXPECT_EQ(qsizetype(r.selected.size()), before[size_t(set - 1)][0].size());
    }
    PeakSetResults& r1 = m.peakResults.Set(1);
    EXPECT_EQ(r1.qpLevels, (QStringList{"55.00", "50.00", "57.25", "1.00"}));
    double level = 0;
    ASSERT_TRUE(r1.peakLevels.NumberAt(6, level));
    EXPECT_EQ(level, 60.75);

    // The print grids as rebuilt: n, det, f, L, lim, margin, and the quasi-peak columns where a
    // quasi-peak line names the peak and the detector limits quasi-peaks.
    ASSERT_EQ(r1.printGrid.RowCount(), 1002);
    ASSERT_EQ(m.peakResults.Set(2).printGrid.RowCount(), 302);
    const auto peakRow = [&](int n) {
        const double f = 1000 + 1.5 * (n - 1);
        const double lim = 40 + 10 * std::floor(f + 0.5) / 100000;
        const double l = Level(n - 1);
        return QStringList{QString::number(n), "QPEAK", Fixed2(f), Fixed2(l), Fixed2(lim), Fixed2(lim - l)};
    };
    const auto none = QStringList{"", "", "", "", "", ""};
    EXPECT_EQ(Row(1, 0)[2], "Freq");
    EXPECT_EQ(Row(1, 2), peakRow(1) + none);
    const double lim5 = 40 + 10 * 1006.0 / 100000;
    EXPECT_EQ(Row(1, 6),
              (peakRow(5) + QStringList{"QP", "1006.20", "57.25", Fixed2(lim5), Fixed2(lim5 - 57.25), ""}));
    const double lim7 = 40 + 10 * 1009.0 / 100000;
    EXPECT_EQ(Row(1, 8),
              (peakRow(7) + QStringList{"QP", "1009.00", "50.00", Fixed2(lim7), Fixed2(lim7 - 50), ""}));
    EXPECT_EQ(Row(1, 1001), peakRow(1000) + none);
    // Set 2's detector is none of the quasi-peak ones: no detector limit.
    EXPECT_EQ(Row(2, 301)[0], "300");
    EXPECT_EQ(Row(2, 301)[5], Fixed2(30 - (45 - 299 % 3)));

    // Saved again: the same bytes.
    const QString again = Path("again.drw");
    ASSERT_TRUE(files->SaveChartFile(again, 2));
    EXPECT_TRUE(ReadFile(again) == saved);

    // A reference trace empties the lists; the print grid keeps what the load put there.
    const QStringList row6 = Row(1, 6);
    ASSERT_TRUE(files->LoadReferenceTrace(1, path));
    EXPECT_TRUE(r1.peakTexts.isEmpty());
    EXPECT_TRUE(r1.qpTexts.isEmpty());
    ASSERT_EQ(r1.printGrid.RowCount(), 1002);
    EXPECT_EQ(Row(1, 6), row6);
    EXPECT_EQ(Row(1, 1001), peakRow(1000) + none);
}

// The re-measurement marks drawn, counted by colour (each set has its own).
struct CountedMarks : NoChartMarkDrawing {
    std::map<QRgb, int> remeasure;
    void DrawRemeasureMark(const QColor& colour, double, double) override { ++remeasure[colour.rgba()]; }
};

// A file's quasi-peak marks are drawn once the file is in, each mark once, wherever its peak lines
// stand. Drawn after each quasi-peak line, every line drew all the marks before it again: the
// marks of n lines n(n + 1) / 2 times, and a few hundred lines held the drop for minutes.
TEST_F(ChartFilePeaks, EachQuasiPeakMarkOfAFileIsDrawnOnce) {
    CountedMarks counted;
    m.chartMarks.Set(&counted);
    const auto quasiPeaks = [](int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("%1;9000;%2.00;%2.00;50.00;").arg(i).arg(150 + i);
        return lines;
    };
    for (bool peakLinesFirst : {true, false}) {
        const QString path = Path("qp.drw");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ChartRecordWriter w(file);
        w.WriteAxis(ChartTag::BottomAxis, 150, 30000);
        w.WriteAxis(ChartTag::LeftAxis, 0, 100);
        const auto peakLines = [&w] {
            w.WriteStringListRecords(ChartTag::Set1PeakLines, QStringList{"1;1000.00;50.00;-6.00;"});
            w.WriteStringListRecords(ChartTag::Set2PeakLines, QStringList{"1;2000.00;50.00;-6.00;"});
        };
        if (peakLinesFirst) peakLines();
        w.WriteStringListRecords(ChartTag::Set1QpLines, quasiPeaks(40));
        w.WriteStringListRecords(ChartTag::Set2QpLines, quasiPeaks(3));
        if (!peakLinesFirst) peakLines();
        ASSERT_TRUE(w.Finish());
        file.close();

        counted.remeasure.clear();
        ASSERT_TRUE(files->LoadAllData(path));
        ASSERT_EQ(m.peakResults.Set(1).qpLines.size(), 40);
        EXPECT_EQ(counted.remeasure[chart.Colours().RemeasureMark1.rgba()], 40) << peakLinesFirst;
        EXPECT_EQ(counted.remeasure[chart.Colours().RemeasureMark2.rgba()], 3) << peakLinesFirst;
    }
}

}  // namespace
}  // namespace quorvel
