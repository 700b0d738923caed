// Saving and loading a chart file with Set1, Set2, Raw1 and Raw2 at 600,000 points each (about
// 58 MB). Goals: under 0.5 s each way; the peak memory a save or load adds stays below twice the
// file's size (counter "peak_growth_per_file_size", from the process's peak resident size).
// BM_LoadAgainstSave saves and loads in turns in one run and reports the load's time over the
// save's, as waited for ("load_over_save") and in processor time ("load_over_save_cpu": the save's
// wait for the disk left out); goal: at most 2, at 600,000 and at 2,400,000 points. Also the
// load's time per MB of file at 150,000, 600,000 and 2,400,000 points (the load's cost grows
// linearly with the file), the page faults of a save and of a load (fresh pages, whose first touch
// can cost more than the decoding), and the first load apart from the later ones (the first
// decodes into fresh memory, the later ones into the storage the load before gave back).
//
// BM_EveryPointPeaksReopened: the chart file of an evaluation where every point is a peak (the
// trace and limit of BM_EveryPointPeaksShown in bench_peak_lists, evaluated here without a
// window: MaxFilter off, "Displ. Peaks"), saved ("Chart && Traces") and opened again with "All Data"
// (LoadAllData: the lists, the print grid rebuilt) in turns. Goals at 300k peaks: the load's
// processor time at most twice the save's ("load_over_save_cpu") and the peak resident memory
// under 200 MB ("peak_rss_MB": the process's, from before the evaluation to after the last load,
// so run the case on its own; "load_peak_rss_MB": the highest resident size during the loads).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <cmath>
#include <fstream>
#include <string>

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

// The page faults the process has taken so far (minor: pages the kernel gives or maps).
double MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt);
}

double PeakRssBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in MB; 0 when there is none.
double StatusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

// The kernel's record of the highest resident size (VmHWM) starts again from the current one.
bool ResetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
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
    double saveSeconds = 0, loadSeconds = 0, saveCpu = 0, loadCpu = 0, saveFaults = 0, loadFaults = 0;
    double firstLoadCpu = 0, firstSaveCpu = 0, firstLoadFaults = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double cpu = CpuSeconds();
        double faults = MinorFaults();
        charts.files->SaveChartFile(path, 2);
        const double save = double(timer.nsecsElapsed()) / 1e9;
        saveCpu += CpuSeconds() - cpu;
        saveFaults += MinorFaults() - faults;
        timer.restart();
        cpu = CpuSeconds();
        faults = MinorFaults();
        charts.files->LoadChartFile(path);
        const double load = double(timer.nsecsElapsed()) / 1e9;
        loadCpu += CpuSeconds() - cpu;
        loadFaults += MinorFaults() - faults;
        if (firstLoadCpu == 0) {
            firstLoadCpu = loadCpu;
            firstSaveCpu = saveCpu;
            firstLoadFaults = loadFaults;
        }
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
    state.counters["save_cpu_ms"] = saveCpu * 1000 / n;
    state.counters["load_cpu_ms"] = loadCpu * 1000 / n;
    state.counters["save_faults"] = saveFaults / n;
    state.counters["load_faults"] = loadFaults / n;
    // The first load decodes into fresh memory; the later ones into the storage the load before
    // gave back.
    state.counters["first_load_over_save_cpu"] = firstLoadCpu / firstSaveCpu;
    state.counters["first_load_faults"] = firstLoadFaults;
    if (n > 1) {
        state.counters["later_load_over_save_cpu"] = (loadCpu - firstLoadCpu) / (saveCpu - firstSaveCpu);
        state.counters["later_load_faults"] = (loadFaults - firstLoadFaults) / (n - 1);
    }
}
BENCHMARK(BM_LoadAgainstSave)
    ->Arg(150000)
    ->Arg(600000)
    ->Arg(2400000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_EveryPointPeaksReopened(benchmark::State& state) {
    Charts charts(0);
    const double rssStart = StatusMegabytes("VmRSS:");  // before the evaluation
    const auto points = static_cast<int>(state.range(0));
    std::vector<double> xs(static_cast<size_t>(points)), ys(xs.size());
    const double startKhz = 150, stopKhz = 30000;
    for (int i = 0; i < points; ++i) {
        xs[size_t(i)] = startKhz + (stopKhz - startKhz) * i / (points - 1);
        ys[size_t(i)] = 60 + 5 * std::sin(i * 0.37);
    }
    ChartModel& chart = charts.chart;
    chart.Series(ChartRole::Raw1).AddPoints(xs, ys, chart.Colours().Set1);
    // A flat limit 20 dB under the lowest point: every point is a peak.
    chart.Series(ChartRole::Lim1).AddXY(startKhz, 35, chart.Colours().Lim1);
    chart.Series(ChartRole::Lim1).AddXY(stopKhz, 35, chart.Colours().Lim1);
    charts.m.peakLists.DisplayPeaks();
    const qsizetype peaks = charts.m.peakResults.Set(1).peakLines.size();

    const QString path = charts.root.path() + "/peaks.drw";
    double saveSeconds = 0, loadSeconds = 0, saveCpu = 0, loadCpu = 0, loadPeakRss = 0, loadFaults = 0;
    bool peakReset = true;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double cpu = CpuSeconds();
        charts.files->SaveChartFile(path, 2);
        saveSeconds += double(timer.nsecsElapsed()) / 1e9;
        saveCpu += CpuSeconds() - cpu;
        peakReset &= ResetPeakRss();
        timer.restart();
        cpu = CpuSeconds();
        const double faults = MinorFaults();
        charts.files->LoadAllData(path);
        const double load = double(timer.nsecsElapsed()) / 1e9;
        loadCpu += CpuSeconds() - cpu;
        loadFaults += MinorFaults() - faults;
        loadSeconds += load;
        loadPeakRss = std::max(loadPeakRss, StatusMegabytes("VmHWM:"));
        state.SetIterationTime(load);
    }
    const double n = double(state.iterations());
    state.counters["peaks"] = double(peaks);
    state.counters["peaks_loaded"] = double(charts.m.peakResults.Set(1).peakLines.size());
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["save_cpu_ms"] = saveCpu * 1000 / n;
    state.counters["load_cpu_ms"] = loadCpu * 1000 / n;
    state.counters["load_faults"] = loadFaults / n;
    state.counters["load_over_save"] = loadSeconds / saveSeconds;
    state.counters["load_over_save_cpu"] = loadCpu / saveCpu;
    state.counters["rss_start_MB"] = rssStart;
    state.counters["peak_rss_MB"] = PeakRssBytes() / 1048576.0;
    // Without the reset the kernel's peak covers the evaluation and the saves as well.
    if (peakReset) state.counters["load_peak_rss_MB"] = loadPeakRss;
}
BENCHMARK(BM_EveryPointPeaksReopened)
    ->Arg(60000)
    ->Arg(300000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
