// Saving and loading a chart file with Set1, Set2, Raw1 and Raw2 at 600,000 points each (about
// 58 MB). Goals: under 0.5 s each way; the peak memory a save or load adds stays below twice the
// file's size (counter "peak_growth_per_file_size", from the process's peak resident size).
// BM_LoadAgainstSave saves and loads in turns in one run and reports the load's time over the
// save's, as waited for ("load_over_save") and in processor time ("load_over_save_cpu": the save's
// wait for the disk left out); goal: at most 2. Also the load's time per MB of file, at a quarter
// of the points and at all of them (the load's cost grows linearly with the file).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "datafiles/data_file_env.h"
#include "datafiles/editor_state.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "measurement/projects.h"
#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"
#include "results/chart_files.h"
#include "results/chart_overlay.h"
#include "results/chart_view.h"

namespace {

using namespace quorvel;

QCoreApplication& App() {
    return quorvel::BenchApp<QCoreApplication>("bench_chart_files");
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double PeakRssBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

struct Charts {
    explicit Charts(int points = 600000) {
        App();
        BuildMessageCatalogue();
        projects = std::make_unique<Projects>(m, display, env);
        files = std::make_unique<ChartFiles>(
            ChartFilesContext{core, chart, marks, chartView, m, *projects, meta});
        std::vector<double> xs(static_cast<size_t>(points)), ys(static_cast<size_t>(points));
        for (int i = 0; i < points; ++i) {
            xs[size_t(i)] = 150 + i * 0.05;
            ys[size_t(i)] = 40 + (i % 97) * 0.1;
        }
        for (int n : {ChartRole::Set1, ChartRole::Set2, ChartRole::Raw1, ChartRole::Raw2})
            chart.Series(n).AddPoints(xs, ys);
    }
    QTemporaryDir root;
    CoreContext core;
    InstrumentContext in{core, MainMessagePanel()};
    ChartModel chart;
    EditorState editor;
    MeasurementContext m{core, in, chart, editor};
    ChartDisplayState display;
    DataFileEnv env{TheMessageCatalogue()};
    std::unique_ptr<Projects> projects;
    ChartMarks marks;
    ChartViewState chartView;
    my_chart_meta meta;
    std::unique_ptr<ChartFiles> files;
};

void BM_SaveChartFile(benchmark::State& state) {
    Charts charts;
    const QString path = charts.root.path() + "/big.drw";
    const double before = PeakRssBytes();
    for (auto _ : state) charts.files->SaveChartFile(path, 2);
    const double size = double(QFileInfo(path).size());
    state.counters["file_MB"] = size / 1e6;
    state.counters["peak_growth_per_file_size"] = (PeakRssBytes() - before) / size;
}
BENCHMARK(BM_SaveChartFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadChartFile(benchmark::State& state) {
    Charts charts;
    const QString path = charts.root.path() + "/big.drw";
    charts.files->SaveChartFile(path, 2);
    const double before = PeakRssBytes();
    for (auto _ : state) charts.files->LoadChartFile(path);
    const double size = double(QFileInfo(path).size());
    state.counters["points"] = double(charts.chart.Series(ChartRole::Raw2).Count());
    state.counters["peak_growth_per_file_size"] = (PeakRssBytes() - before) / size;
}
BENCHMARK(BM_LoadChartFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadAgainstSave(benchmark::State& state) {
    Charts charts(static_cast<int>(state.range(0)));
    const QString path = charts.root.path() + "/big.drw";
    double saveSeconds = 0, loadSeconds = 0, saveCpu = 0, loadCpu = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double cpu = CpuSeconds();
        charts.files->SaveChartFile(path, 2);
        const double save = double(timer.nsecsElapsed()) / 1e9;
        saveCpu += CpuSeconds() - cpu;
        timer.restart();
        cpu = CpuSeconds();
        charts.files->LoadChartFile(path);
        const double load = double(timer.nsecsElapsed()) / 1e9;
        loadCpu += CpuSeconds() - cpu;
        saveSeconds += save;
        loadSeconds += load;
        state.SetIterationTime(load);
    }
    const double megabytes = double(QFileInfo(path).size()) / 1e6;
    const double n = double(state.iterations());
    state.counters["file_MB"] = megabytes;
    state.counters["save_ms"] = saveSeconds * 1000 / n;
    state.counters["load_ms_per_MB"] = loadSeconds * 1000 / n / megabytes;
    state.counters["load_over_save"] = loadSeconds / saveSeconds;
    state.counters["load_over_save_cpu"] = loadCpu / saveCpu;
}
BENCHMARK(BM_LoadAgainstSave)
    ->Arg(150000)
    ->Arg(600000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
