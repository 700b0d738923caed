// Table files at the edges of what a frequency may be, read by the readers and drawn as the
// project loader draws them: neighbouring rows so high that 4 kHz no longer moves x are refused
// with the drawing's error box, and a table over the whole range is kept as runs.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "datafile_fixture.h"
#include "datafiles/limit_files.h"
#include "datafiles/lsc_files.h"
#include "datafiles/table_files.h"
#include "datafiles/table_plotting.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"

namespace quorvel {
namespace {

const QString kFixtures = QStringLiteral(QV_SOURCE_DIR "/tests/fixtures/datafiles/extreme/");

using Reader = std::function<bool(TableDocument&, const DataFileEnv&, const QString&)>;

class ExtremeTablesTest : public DataFileTest {
  protected:
    ExtremeTablesTest() {
        plot.Chart = &chart;
        plot.Boxes = &boxes;
    }
    // Reads the fixture (or the file at an absolute path) with the reader and draws it as the
    // project loader does.
    void Draw(const Reader& read, const QString& file, bool limit) {
        ASSERT_TRUE(read(table, env, QDir::isAbsolutePath(file) ? file : kFixtures + file));
        if (limit)
            PlotLimitWithMargin(table, plot, chart.Series(ChartRole::Lim1), chart.Series(ChartRole::Margin1),
                                QColor(Qt::red), QColor(Qt::red), 0, 6);
        else
            PlotGridTable(table, plot, chart.Series(ChartRole::Cable), QColor(Qt::red), 0);
    }
    Reader LimitReader() {
        return [this](TableDocument& t, const DataFileEnv& e, const QString& p) {
            return LoadLimFile(t, e, chart, display, 1, p, 'n');
        };
    }

    TableDocument table;
    ChartModel chart;
    ChartDisplayState display;
    TablePlotEnv plot;
};

TEST_F(ExtremeTablesTest, NeighbouringRowsBeyond64BitHzAreRefusedWithTheErrorBox) {
    // 1e20 Hz and 1.00000000001e20 Hz: 1 GHz apart, 250,000 steps, but at 1e17 kHz adding 4 kHz
    // no longer changes x. Through every table reader, and as a limit with fractional kHz ends.
    const struct {
        const char* name;
        Reader read;
        const char* file;
        bool limit;
        const char* box;
    } cases[] = {
        {"cable", [](auto& t, auto& e, auto& p) { return LoadCableFile(t, e, p, 'n'); }, "neighbours.cac",
         false, "error in data definition: 2 1E20 1.00000000001E20 1 2"},
        {"amp", [](auto& t, auto& e, auto& p) { return LoadAmpFile(t, e, p, 'n'); }, "neighbours.cac", false,
         "error in data definition: 2 1E20 1.00000000001E20 1 2"},
        {"ant", [](auto& t, auto& e, auto& p) { return LoadAntFile(t, e, p, 'n'); }, "neighbours.cac", false,
         "error in data definition: 2 1E20 1.00000000001E20 1 2"},
        {"lisn or probe", [](auto& t, auto& e, auto& p) { return LoadLscFile(t, e, p, 'n'); },
         "neighbours.cac", false, "error in data definition: 2 1E20 1.00000000001E20 1 2"},
        {"limit", LimitReader(), "neighbours.lim", true, "error in data definition"},
    };
    for (const bool highRes : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (highRes ? " high-res" : ""));
            plot.HighResLimFile = highRes;
            boxes.ClearRecords();
            Draw(c.read, QString::fromLatin1(c.file), c.limit);
            EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(c.box)});
            EXPECT_TRUE(chart.Series(ChartRole::Cable).IsEmpty());
            EXPECT_TRUE(chart.Series(ChartRole::Lim1).IsEmpty());
            EXPECT_TRUE(chart.Series(ChartRole::Margin1).IsEmpty());
        }
    }
}

TEST_F(ExtremeTablesTest, ATableOverTheWholeRangeIsKeptAsRuns) {
    // 9 kHz to 50 GHz: 12,499,998 steps of 4 kHz and the closing point, in a handful of runs.
    Draw([](auto& t, auto& e, auto& p) { return LoadCableFile(t, e, p, 'n'); }, "wide.cac", false);
    const ChartSeries& cable = chart.Series(ChartRole::Cable);
    ASSERT_NE(cable.Table(), nullptr);
    EXPECT_LT(cable.Table()->Runs().size(), 40u);
    ASSERT_EQ(cable.Count(), 12'499'999);
    EXPECT_EQ(cable.XValue(0), 9);
    EXPECT_EQ(cable.XValue(12'499'997), 49'999'997);
    EXPECT_EQ(cable.XValue(12'499'998), 50'000'000);
    const double g = (12 - 0.5) / (std::log10(50'000'000.0) - std::log10(9.0));
    const double b = 0.5 - std::log10(9.0) * g;
    for (const int i : {0, 1, 1000, 4'000'000, 12'499'997})
        EXPECT_EQ(cable.YValue(i), std::log10(cable.XValue(i)) * g + b) << i;
    EXPECT_EQ(cable.YValue(12'499'998), 12);

    Draw(LimitReader(), "wide.lim", true);
    for (const int role : {ChartRole::Lim1, ChartRole::Margin1}) {
        const ChartSeries& s = chart.Series(role);
        ASSERT_NE(s.Table(), nullptr);
        ASSERT_EQ(s.Count(), 12'499'998);  // a sloped last pair ends at its last step
        EXPECT_EQ(s.XValue(12'499'997), 49'999'997);
    }
    EXPECT_EQ(chart.Series(ChartRole::Margin1).YValue(5), chart.Series(ChartRole::Lim1).YValue(5) - 6);
    EXPECT_TRUE(boxes.Records().isEmpty());
}

// A table file of rows (frequency in Hz, level) as every table reader takes it.
QByteArray TableFile(const std::vector<std::pair<long long, int>>& rows) {
    QByteArray bytes("[General]\r\nLevel_Interplot_Mode=log\r\n[Data]\r\n");
    for (size_t i = 0; i < rows.size(); ++i) {
        const QByteArray n = QByteArray::number(static_cast<qulonglong>(i + 1));
        bytes += "Freq" + n + "=" + QByteArray::number(rows[i].first) + "\r\nLev" + n + "=" +
                 QByteArray::number(rows[i].second) + "\r\n";
    }
    return bytes;
}

// A cable table from 9 kHz to 6 GHz in steps of 100 MHz, each level in dB the number of its row,
// with rows 31 and 32 swapped (3.1 GHz, 32 dB before 3.0 GHz, 31 dB); then, when given, more rows.
std::vector<std::pair<long long, int>> SwappedRows(const std::vector<std::pair<long long, int>>& more = {}) {
    std::vector<std::pair<long long, int>> rows{{9000, 1}};
    for (int i = 2; i <= 61; ++i) rows.push_back({(i - 1) * 100'000'000LL, i});
    std::swap(rows[30], rows[31]);
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// Rows out of frequency order: the points from the first row that goes back on are put in order
// among those before it, and only they are bounded; the pair that would pass the bound is refused
// with the box, which names that row, and the points before it stay.
TEST_F(ExtremeTablesTest, TablesWithRowsOutOfOrderAreBoundedFromTheFirstRowThatGoesBack) {
    // 9 kHz, 25 GHz, 9 kHz, 25 GHz: the first pair alone is 6,249,998 points, still in order;
    // the third would put 6.25 million points out of order.
    Put("src/zigzag.cac", TableFile({{9000, 1}, {25'000'000'000, 5}, {9000, 1}, {25'000'000'000, 5}}));
    // 10,000 rows between 9 kHz and 1 GHz: 249,998 points a rising pair.
    std::vector<std::pair<long long, int>> rows;
    for (int i = 0; i < 10'000; ++i) rows.push_back({i % 2 == 0 ? 9000 : 1'000'000'000, i % 2 == 0 ? 1 : 5});
    Put("src/zigzag1g.cac", TableFile(rows));
    for (auto& row : rows) row.second = row.second == 1 ? 60 : 40;
    Put("src/zigzag1g.lim", TableFile(rows));
    Put("src/zigzag.lim", TableFile({{9000, 60}, {25'000'000'000, 40}, {9000, 60}, {25'000'000'000, 40}}));
    // A limit going back by a flat pair: two points put into the line before them.
    Put("src/flatback.lim", TableFile({{9000, 60}, {25'000'000'000, 40}, {24'000'000'000, 40}}));
    // A current probe of 100,000 rows going between 9 kHz and 50 GHz.
    rows.clear();
    for (int i = 0; i < 100'000; ++i)
        rows.push_back({i % 2 == 0 ? 9000 : 50'000'000'000, i % 2 == 0 ? 1 : 5});
    Put("src/zigzag50g.lsc", TableFile(rows));
    // One swapped pair in a cable table and a limit; then once more back to 9 kHz.
    Put("src/swap.cac", TableFile(SwappedRows()));
    Put("src/swap.lim", TableFile(SwappedRows()));
    Put("src/swapback.cac", TableFile(SwappedRows({{9000, 1}, {6'000'000'000, 5}})));

    const Reader cable = [](auto& t, auto& e, auto& p) { return LoadCableFile(t, e, p, 'n'); };
    const Reader amp = [](auto& t, auto& e, auto& p) { return LoadAmpFile(t, e, p, 'n'); };
    const Reader ant = [](auto& t, auto& e, auto& p) { return LoadAntFile(t, e, p, 'n'); };
    const Reader lsc = [](auto& t, auto& e, auto& p) { return LoadLscFile(t, e, p, 'n'); };
    const auto outOfOrder = [](int row) {
        return ": rows out of frequency order from row " + QString::number(row) +
               ", more than 1,000,000 points from there";
    };
    const struct {
        const char* name;
        Reader read;
        const char* file;
        bool limit;
        QString box;    // empty: none
        qint64 points;  // in the drawn series (the limit's and its margin's alike)
        bool runs;      // kept as runs
    } cases[] = {
        {"cable", cable, "zigzag.cac", false,
         "error in data definition: 4 9000 25000000000 1 5" + outOfOrder(3), 6'249'998, true},
        {"amp", amp, "zigzag.cac", false, "error in data definition: 4 9000 25000000000 1 5" + outOfOrder(3),
         6'249'998, true},
        {"ant", ant, "zigzag.cac", false, "error in data definition: 4 9000 25000000000 1 5" + outOfOrder(3),
         6'249'998, true},
        {"lisn or probe", lsc, "zigzag.cac", false,
         "error in data definition: 4 9000 25000000000 1 5" + outOfOrder(3), 6'249'998, true},
        {"limit", LimitReader(), "zigzag.lim", true, "error in data definition" + outOfOrder(3), 6'249'998,
         true},
        // The second point of the flat pair (row 3) goes back; the line stays runs around it.
        {"limit going back flat", LimitReader(), "flatback.lim", true, "", 6'250'000, true},
        // The second rising pair would pass the cap of every table.
        {"probe, 100,000 rows", lsc, "zigzag50g.lsc", false,
         "error in data definition: 4 9000 50000000000 1 5: more than 12,600,000 points", 12'499'998, true},
        // The first rising pair in order, four more from row 3 on (999,992 points); the sixth is
        // refused. Every point lies on another's x: laid out one by one.
        {"cable, 10,000 rows", cable, "zigzag1g.cac", false,
         "error in data definition: 12 9000 1000000000 1 5" + outOfOrder(3), 1'249'990, false},
        {"limit, 10,000 rows", LimitReader(), "zigzag1g.lim", true,
         "error in data definition" + outOfOrder(3), 1'249'990, false},
        // Drawn whole: 24,998 + 28 x 25,000 + 50,000 points up to 3.1 GHz, none for the swapped
        // pair, 50,000 + 28 x 25,000 from 3.0 GHz on and the closing point.
        {"cable, one swapped pair", cable, "swap.cac", false, "", 1'524'999, true},
        {"limit, one swapped pair", LimitReader(), "swap.lim", true, "", 1'524'998, true},
        // Back to 9 kHz after 6 GHz: 750,000 points from row 32 on and 1.5 million more.
        {"cable, swapped pair and back", cable, "swapback.cac", false,
         "error in data definition: 63 9000 6000000000 1 5" + outOfOrder(32), 1'524'998, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.ClearRecords();
        Draw(c.read, Path("src/") + QString::fromLatin1(c.file), c.limit);
        EXPECT_EQ(boxes.Texts(), c.box.isEmpty() ? QStringList{} : QStringList{c.box});
        for (const int role : c.limit ? std::vector<int>{ChartRole::Lim1, ChartRole::Margin1}
                                      : std::vector<int>{ChartRole::Cable}) {
            const ChartSeries& s = chart.Series(role);
            ASSERT_EQ(s.Count(), c.points) << role;
            EXPECT_EQ(s.Table() != nullptr, c.runs) << role;
            EXPECT_EQ(s.XValue(0), 9) << role;
            // In x order whatever the rows' order: a reader between neighbouring points finds them.
            for (const int i : {1, 2, 3, 1000, 800'000, static_cast<int>(c.points) - 1})
                if (i < c.points) EXPECT_LE(s.XValue(i - 1), s.XValue(i)) << role << " " << i;
        }
    }
}

// The table with one swapped pair gives the correction of every row, above the swap too.
TEST_F(ExtremeTablesTest, ATableWithOneSwappedPairGivesEveryRowsLevel) {
    Put("src/swap.cac", TableFile(SwappedRows()));
    Draw([](auto& t, auto& e, auto& p) { return LoadCableFile(t, e, p, 'n'); }, Path("src/swap.cac"), false);
    const ChartSeries& cable = chart.Series(ChartRole::Cable);
    ASSERT_EQ(cable.Count(), 1'524'999);
    // Each row's own frequency (kHz) has its level, from the pair that starts there.
    for (const int row : {2, 30, 33, 40, 41, 50, 60}) {
        SCOPED_TRACE(row);
        const double x = (row - 1) * 100'000.0;
        const int i = cable.LowerBound(x);
        EXPECT_EQ(cable.XValue(i), x);
        EXPECT_NEAR(cable.YValue(i), row, 1e-9);
    }
    // 3.0 GHz to 3.1 GHz lies under two pairs: the pair before the swap (rows 30 and 31: 2.9 GHz,
    // 30 dB to 3.1 GHz, 32 dB) and the one after it (rows 32 and 33) give a point at each x, in
    // that order.
    const int i = cable.LowerBound(3'000'000);
    EXPECT_EQ(cable.XValue(i), 3'000'000);
    EXPECT_EQ(cable.XValue(i + 1), 3'000'000);
    EXPECT_NEAR(cable.YValue(i), 30 + 2 * std::log10(30.0 / 29) / std::log10(31.0 / 29), 1e-9);
    EXPECT_NEAR(cable.YValue(i + 1), 31, 1e-9);
    EXPECT_EQ(cable.XValue(i + 2), 3'000'004);
    EXPECT_EQ(cable.XValue(cable.Count() - 1), 6'000'000);
    EXPECT_EQ(cable.YValue(cable.Count() - 1), 61);
}

}  // namespace
}  // namespace quorvel
