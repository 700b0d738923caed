// Limit and correction series drawn from table rows keep the rows' runs instead of their points.
// Every reader of the measurement engine must see the values it would see over the laid-out
// points: the bisection, the walk in blocks (close and sparse arguments), the correction sum and
// the peak evaluation.
#include <gtest/gtest.h>

#include <random>

#include "datafiles/table_document.h"
#include "datafiles/table_plotting.h"
#include "measurement/correction.h"
#include "measurement/series_value.h"
#include "peak_fixture.h"

namespace quorvel {
namespace {

// A table of random rows: mostly rising frequencies in Hz (some off the whole kHz), now and then
// a repeated level (a flat pair), a repeated or a falling frequency.
TableDocument RandomRows(std::mt19937& random, bool linear) {
    TableDocument table;
    const int rows = std::uniform_int_distribution<int>(2, 7)(random);
    table.SetRowCount(rows + 1);
    std::uniform_real_distribution<double> level(-10, 70);
    qint64 hz = std::uniform_int_distribution<int>(1, 400)(random) * 1000 + (random() % 3 == 0 ? 250 : 0);
    double l = level(random);
    for (int r = 1; r <= rows; ++r) {
        table.SetCell(1, r, QString::number(hz));
        table.SetCell(2, r, QString::number(l, 'g', 10));
        const int kind = static_cast<int>(random() % 10);
        if (kind == 0) hz -= 30000;  // falling
        if (kind >= 2)
            hz += std::uniform_int_distribution<int>(1, 200)(random) * 1000 + (kind == 2 ? 500 : 0);
        if (kind != 3) l = level(random);  // else flat
    }
    table.CheckBox2 = linear;
    return table;
}

// The same points held one by one.
void CopyPoints(const ChartSeries& from, ChartSeries& to) {
    to.Clear();
    std::vector<double> xs = from.XValues(), ys = from.YValues();
    to.AddPoints(xs, ys);
    ASSERT_EQ(to.Table(), nullptr);
}

TEST(TableSeries, ValueReadersGiveTheValuesOfTheLaidOutPoints) {
    std::mt19937 random(4105);
    ScriptedDialogs boxes;
    int drawnAsRuns = 0;
    for (int round = 0; round < 300; ++round) {
        ChartModel chart;
        TablePlotEnv plot;
        plot.Boxes = &boxes;
        plot.HighResLimFile = round % 3 == 0;
        const TableDocument table = RandomRows(random, round % 2 == 0);
        ChartSeries& drawn = chart.Series(round % 4 < 2 ? ChartRole::Cable : ChartRole::Margin1);
        if (round % 4 < 2)
            PlotGridTable(table, plot, drawn, QColor(), 0);
        else
            PlotLimitWithMargin(table, plot, chart.Series(ChartRole::Lim1), drawn, QColor(), QColor(), 0, 6);
        if (drawn.IsEmpty()) continue;
        if (drawn.Table()) ++drawnAsRuns;
        ChartSeries& held = chart.Series(ChartRole::Ant);
        CopyPoints(drawn, held);

        const auto first = static_cast<qint64>(std::floor(drawn.XValue(0))) - 5;
        const auto last = static_cast<qint64>(std::ceil(drawn.XValue(drawn.Count() - 1))) + 5;
        for (qint64 x = first; x <= last; ++x) {
            int a = 0, b = 0;
            ASSERT_EQ(SeriesValueAt(drawn, a, x), SeriesValueAt(held, b, x)) << round << " at " << x;
            ASSERT_EQ(a, b) << round << " at " << x;
        }
        // The walk in blocks, over close arguments (the table's cache) and sparse ones.
        for (const int spread : {1, 3, 40}) {
            std::vector<double> at;
            for (qint64 x = first; x <= last; x += std::uniform_int_distribution<int>(0, spread)(random))
                at.push_back(static_cast<double>(x));
            std::vector<double> v1(at.size()), v2(at.size());
            std::vector<int> c1(at.size()), c2(at.size());
            SeriesCursor walk1(drawn), walk2(held);
            for (std::size_t begin = 0; begin < at.size();) {
                const std::size_t n = std::min<std::size_t>(
                    at.size() - begin, std::uniform_int_distribution<int>(1, 200)(random));
                walk1.SampleBlock(at.data() + begin, n, v1.data() + begin, c1.data() + begin);
                walk2.SampleBlock(at.data() + begin, n, v2.data() + begin, c2.data() + begin);
                begin += n;
            }
            ASSERT_EQ(v1, v2) << round << " spread " << spread;
            ASSERT_EQ(c1, c2) << round << " spread " << spread;
            SeriesCursor one1(drawn), one2(held);
            for (double x : at)
                ASSERT_EQ(one1.ValueAt(static_cast<qint64>(x)), one2.ValueAt(static_cast<qint64>(x)));
        }
    }
    EXPECT_GT(drawnAsRuns, 150);  // most tables ascend; the others are held as points
}

class TableEvaluation : public PeakFixture {
  protected:
    // One table per role, from rows in either mode, and the limit with its margin.
    void DrawTables() {
        std::mt19937 random(61);
        TablePlotEnv plot;
        plot.Boxes = &dialogs;
        for (const int role : {ChartRole::Cable, ChartRole::Lisn, ChartRole::Ant, ChartRole::Amp}) {
            TableDocument rows =
                Rows({{"9000", "1"}, {"150250", "3"}, {"30000000", "8.5"}, {"1000000000", "12"}},
                     role == ChartRole::Ant || role == ChartRole::Amp ? false : true);
            rows.SetCell(2, 2, QString::number(role));
            PlotGridTable(rows, plot, chart.Series(role), QColor(), 0);
            ASSERT_NE(chart.Series(role).Table(), nullptr);
        }
        const TableDocument limit =
            Rows({{"150000", "66"}, {"500000", "56"}, {"5000000", "56"}, {"30000000", "60"}}, false);
        PlotLimitWithMargin(limit, plot, chart.Series(ChartRole::Lim1), chart.Series(ChartRole::Margin1),
                            QColor(), QColor(), 0, 6);
        ASSERT_NE(chart.Series(ChartRole::Lim1).Table(), nullptr);
    }
    static TableDocument Rows(std::initializer_list<std::pair<const char*, const char*>> rows, bool linear) {
        TableDocument t;
        t.SetRowCount(static_cast<int>(rows.size()) + 1);
        int r = 1;
        for (const auto& [f, l] : rows) {
            t.SetCell(1, r, QString::fromLatin1(f));
            t.SetCell(2, r++, QString::fromLatin1(l));
        }
        t.CheckBox2 = linear;
        return t;
    }
    struct Outcome {
        std::vector<double> corrected;
        QStringList peaks;
    };
    Outcome Run() {
        Evaluate(1);
        return {chart.Series(ChartRole::Set1).YValues(), Results(1).peakTexts};
    }
};

TEST_F(TableEvaluation, PeaksOverTablesDrawnFromRowsEqualThoseOverTheirPoints) {
    DrawTables();
    peakView.maxFilter = false;
    for (const double step : {0.7, 37.3}) {  // closer than the 4 kHz points, and far apart
        std::vector<double> levels;
        for (int i = 0; i < 3000; ++i) levels.push_back(40 + 12 * std::sin(i * 0.21) + (i % 97 < 2 ? 25 : 0));
        Raw(1, levels, 140.5, step);
        const Outcome runs = Run();
        ASSERT_FALSE(runs.peaks.isEmpty());

        ChartModel points;
        for (const int role :
             {ChartRole::Cable, ChartRole::Lisn, ChartRole::Ant, ChartRole::Amp, ChartRole::Lim1})
            CopyPoints(chart.Series(role), points.Series(role));
        for (const int role :
             {ChartRole::Cable, ChartRole::Lisn, ChartRole::Ant, ChartRole::Amp, ChartRole::Lim1})
            CopyPoints(points.Series(role), chart.Series(role));
        const Outcome held = Run();
        EXPECT_EQ(runs.corrected, held.corrected) << step;
        EXPECT_EQ(runs.peaks, held.peaks) << step;
        DrawTables();
    }
}

// A table from 9 kHz to 6 GHz, a row every 100 MHz whose level is its number in frequency order,
// with one neighbouring pair of rows swapped: wherever the swap lies, the table is drawn whole
// without a box and kept as runs, and a run is corrected by it up to the table's top.
TEST_F(TableEvaluation, OneSwappedPairAnywhereCorrectsUpToTheTopOfTheTable) {
    const struct {
        const char* where;
        int row;  // swapped with the next one
    } swaps[] = {
        {"near the start: 100 and 200 MHz", 2},
        {"at 1 GHz: 1.0 and 1.1 GHz", 11},
        {"in the middle: 3.0 and 3.1 GHz", 31},
        {"near the end: 5.7 and 5.8 GHz", 58},
    };
    TablePlotEnv plot;
    plot.Boxes = &dialogs;
    for (const auto& swap : swaps) {
        SCOPED_TRACE(swap.where);
        const auto hz = [](int n) { return n == 1 ? 9000LL : (n - 1) * 100'000'000LL; };
        TableDocument table;
        table.SetRowCount(62);
        for (int r = 1; r <= 61; ++r) {
            const int n = r == swap.row ? r + 1 : r == swap.row + 1 ? r - 1 : r;
            table.SetCell(1, r, QString::number(hz(n)));
            table.SetCell(2, r, QString::number(n));
        }
        dialogs.ClearRecords();
        PlotGridTable(table, plot, chart.Series(ChartRole::Cable), QColor(), 0);
        PlotLimitWithMargin(table, plot, chart.Series(ChartRole::Lim1), chart.Series(ChartRole::Margin1),
                            QColor(), QColor(), 0, 6);
        EXPECT_TRUE(dialogs.Records().isEmpty()) << dialogs.Texts().join('|').toStdString();
        // Every step of the rising table, the 25,000 under both swapped pairs twice, the closing
        // point; the limit ends at its last step.
        const ChartSeries& cable = chart.Series(ChartRole::Cable);
        EXPECT_EQ(cable.Count(), 1'524'999);
        EXPECT_NE(cable.Table(), nullptr);
        for (const int role : {ChartRole::Lim1, ChartRole::Margin1}) {
            EXPECT_EQ(chart.Series(role).Count(), 1'524'998) << role;
            EXPECT_NE(chart.Series(role).Table(), nullptr) << role;
        }
        EXPECT_EQ(SeriesValueAt(chart.Series(ChartRole::Margin1), 5'999'996),
                  SeriesValueAt(chart.Series(ChartRole::Lim1), 5'999'996) - 6);

        // Raw level 50 at every row from 100 MHz to 6 GHz: corrected by the row's own level. The
        // swapped rows' own levels are no first point (the pair from the higher one goes back, and
        // the pair before the lower one, drawn first, lies over it): there a pair across them counts.
        Raw(1, std::vector<double>(60, 50.0), 100'000, 100'000);
        Evaluate(1);
        const ChartSeries& corrected = chart.Series(ChartRole::Set1);
        ASSERT_EQ(corrected.Count(), 60);
        std::vector<int> wrongRows;
        for (int i = 0; i < 60; ++i) {
            const int n = i + 2;
            if (n != swap.row && n != swap.row + 1 && !(std::fabs(corrected.YValue(i) - (50 - n)) < 1e-9))
                wrongRows.push_back(n);
        }
        EXPECT_EQ(wrongRows, std::vector<int>{});
        EXPECT_EQ(corrected.XValue(59), 6'000'000);
    }
}

}  // namespace
}  // namespace quorvel
