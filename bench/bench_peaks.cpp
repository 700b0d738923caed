// What the peak evaluation of one set costs: a raw trace from 150 kHz to 1 GHz corrected with four
// tables and searched against a limit plotted every 4 kHz, with the run-maximum filter on and the
// production event pump every 200 points on an idle queue. Goal: under 30 ms at 600k points;
// the 60k case shows the growth is linear.
//
// BM_EvaluatePeaksWideTables: the same over tables drawn by the table plotting from two rows each,
// 9 kHz to 50 GHz (12.5 million points a table at the 4 kHz steps): cable and LISN in "lin",
// antenna, amplifier and the limit in "log". The raw trace has 600k points, argument 0 from
// 150 kHz to 1 GHz (closer than the tables' points), 1 from 9 kHz to 50 GHz (83 kHz apart).
#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>

#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "core/core_context.h"
#include "core/message_panel.h"
#include "datafiles/editor_state.h"
#include "datafiles/table_document.h"
#include "datafiles/table_plotting.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace {

using namespace quorvel;

QCoreApplication& App() {
    return quorvel::BenchApp<QCoreApplication>("bench_peaks");
}

class MaxFilterOn : public HeadlessPeakListView {
  public:
    MaxFilterOn() { maxFilter = true; }
};

// The contexts an evaluation runs on, message boxes scripted.
struct Contexts {
    QCoreApplication& app = App();
    ScriptedDialogs dialogs;
    ScopedAppDialogs scope{dialogs};
    CoreContext core;
    InstrumentContext in{core, MainMessagePanel()};
    ChartModel chart;
    EditorState editor;
    MeasurementContext m{core, in, chart, editor};
};

// The raw trace of set 1: `points` points evenly from startKhz to stopKhz, point i at level(i).
template <typename Level>
void AddRawTrace(ChartModel& chart, int points, double startKhz, double stopKhz, Level level) {
    std::vector<double> xs(static_cast<std::size_t>(points)), ys(xs.size());
    for (int i = 0; i < points; ++i) {
        xs[static_cast<std::size_t>(i)] = startKhz + (stopKhz - startKhz) * i / (points - 1);
        ys[static_cast<std::size_t>(i)] = level(i);
    }
    chart.Series(ChartRole::Raw1).AddPoints(xs, ys);
}

// A noise floor with a comb that crosses the limit now and then.
double NoiseWithComb(int i) {
    return 20 + 5 * std::sin(i * 0.37) + ((i % 997) < 3 ? 40 : 0);
}

// Set 1 evaluated against limit 1 once an iteration; the "peaks" counter: the peak lines found.
void EvaluateSet1(benchmark::State& state, MeasurementContext& m) {
    const EvaluationRequest request = m.peakLists.RequestFor(1, ChartRole::Lim1, false);
    for (auto _ : state) {
        m.peakLists.EvaluatePeaks(request);
        benchmark::DoNotOptimize(m.peakResults.Set(1).peakLines.size());
    }
    state.counters["peaks"] = static_cast<double>(m.peakResults.Set(1).peakLines.size());
}

void BM_EvaluatePeaks(benchmark::State& state) {
    Contexts c;
    ChartModel& chart = c.chart;
    MeasurementContext& m = c.m;
    MaxFilterOn view;
    m.peakView.Set(&view);

    const auto points = static_cast<int>(state.range(0));
    const double startKhz = 150, stopKhz = 1000000;
    AddRawTrace(chart, points, startKhz, stopKhz, NoiseWithComb);
    // Four correction tables and a limit, each plotted every 4 kHz.
    std::vector<double> tx, ty;
    for (double x = startKhz; x <= stopKhz; x += 4) {
        tx.push_back(x);
        ty.push_back(std::log10(x));
    }
    for (int role : {ChartRole::Cable, ChartRole::Lisn, ChartRole::Amp, ChartRole::Ant})
        chart.Series(role).AddPoints(tx, ty);
    std::vector<double> limit(ty.size(), 50);
    chart.Series(ChartRole::Lim1).AddPoints(tx, limit);

    EvaluateSet1(state, m);
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_EvaluatePeaks)->Arg(60000)->Arg(600000)->Unit(benchmark::kMillisecond);

void BM_EvaluatePeaksWideTables(benchmark::State& state) {
    Contexts c;
    ChartModel& chart = c.chart;
    MeasurementContext& m = c.m;
    MaxFilterOn view;
    m.peakView.Set(&view);

    const auto rows = [](const char* l1, const char* l2, bool linear) {
        TableDocument t;
        t.SetRowCount(3);
        t.SetCell(1, 1, QStringLiteral("9000"));
        t.SetCell(2, 1, QString::fromLatin1(l1));
        t.SetCell(1, 2, QStringLiteral("50000000000"));
        t.SetCell(2, 2, QString::fromLatin1(l2));
        t.CheckBox2 = linear;
        return t;
    };
    TablePlotEnv plot;
    plot.Boxes = &c.dialogs;
    PlotGridTable(rows("1", "5", true), plot, chart.Series(ChartRole::Cable), QColor(), 0);
    PlotGridTable(rows("0", "1", true), plot, chart.Series(ChartRole::Lisn), QColor(), 0);
    PlotGridTable(rows("10", "40", false), plot, chart.Series(ChartRole::Ant), QColor(), 0);
    PlotGridTable(rows("20", "30", false), plot, chart.Series(ChartRole::Amp), QColor(), 0);
    PlotLimitWithMargin(rows("60", "40", false), plot, chart.Series(ChartRole::Lim1),
                        chart.Series(ChartRole::Margin1), QColor(), QColor(), 0, 6);

    const int points = 600000;
    const double startKhz = state.range(0) == 0 ? 150 : 9;
    const double stopKhz = state.range(0) == 0 ? 1000000 : 50000000;
    AddRawTrace(chart, points, startKhz, stopKhz, NoiseWithComb);

    EvaluateSet1(state, m);
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_EvaluatePeaksWideTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every point a peak (MaxFilter off, the whole trace above the limit), without a window: what the
// evaluation itself costs per reported peak. bench_peak_lists has the same case on the main window.
void BM_EvaluateEveryPointPeaks(benchmark::State& state) {
    Contexts c;
    ChartModel& chart = c.chart;
    MeasurementContext& m = c.m;

    const auto points = static_cast<int>(state.range(0));
    const double startKhz = 150, stopKhz = 30000;
    AddRawTrace(chart, points, startKhz, stopKhz, [](int i) { return 60 + 5 * std::sin(i * 0.37); });
    chart.Series(ChartRole::Lim1).AddXY(startKhz, 35);
    chart.Series(ChartRole::Lim1).AddXY(stopKhz, 35);

    EvaluateSet1(state, m);
    // The process's peak resident size (run this case on its own for a figure of it alone).
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    // Seconds per evaluated point, each one a peak.
    state.counters["s_per_peak"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * points,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvaluateEveryPointPeaks)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
