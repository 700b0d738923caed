// Table files at the edges of what a frequency may be, read by the readers and drawn as the
// project loader draws them: neighbouring rows so high that 4 kHz no longer moves x are refused
// with the drawing's error box, and a table over the whole range is kept as runs.
#include <functional>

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
    // Reads the fixture with the reader and draws it as the project loader does.
    void Draw(const Reader& read, const QString& file, bool limit) {
        ASSERT_TRUE(read(table, env, kFixtures + file));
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

}  // namespace
}  // namespace quorvel
