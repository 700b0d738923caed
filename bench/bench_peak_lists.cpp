// The peak lists when every point of a trace is a peak (MaxFilter off, the trace above the limit
// minus the margin everywhere), as a user meets it after a segment: the whole program offscreen,
// its main window shown, a "Displ. Peaks" click on a 300,000-point raw trace, timed until the
// events it leaves behind (the chart's refresh, the lists' repaint) are handled.
// Goal: under 1 s and under 200 MB of peak resident memory at 300k points. Counters: "peaks" (the
// lines in ListBox1), "peak_rss_MB" (the process's peak resident size after the case, so run the
// case on its own), "rss_before_MB" (resident size before the first click), "s_per_goal" (the
// time over the 1 s goal) and "rss_per_goal" (the peak resident size over the 200 MB goal).
// The headless evaluation alone (no window) is BM_EvaluateEveryPointPeaks in bench_peaks.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "bench/bench_app.h"
#include "core/ui/main_window.h"
#include "measurement/measurement_context.h"
#include "platform/chart/chart_model.h"
#include "results/ui/chart_panel.h"

namespace {

using namespace quorvel;

constexpr double kGoalSeconds = 1.0;
constexpr double kGoalMegabytes = 200.0;

QApplication& App() {
    return quorvel::BenchApp<QApplication>("bench_peak_lists");
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double RssMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_EveryPointPeaksShown(benchmark::State& state) {
    App();
    QTemporaryDir folder;
    AppContext app;
    auto windows = CreateAppWindows(app, folder.path() + QStringLiteral("/"), {});
    MainWindow& main = *windows->mainWindow;
    main.show();
    QCoreApplication::processEvents();

    const auto points = static_cast<int>(state.range(0));
    std::vector<double> xs(static_cast<std::size_t>(points)), ys(xs.size());
    const double startKhz = 150, stopKhz = 30000;
    for (int i = 0; i < points; ++i) {
        xs[static_cast<std::size_t>(i)] = startKhz + (stopKhz - startKhz) * i / (points - 1);
        ys[static_cast<std::size_t>(i)] = 60 + 5 * std::sin(i * 0.37);
    }
    ChartModel& chart = app.chart;
    chart.Series(ChartRole::Raw1).AddPoints(xs, ys, chart.Colours().Set1);
    // A flat limit 20 dB under the lowest point: every point is a peak.
    ChartSeries& limit = chart.Series(ChartRole::Lim1);
    limit.AddXY(startKhz, 35, chart.Colours().Lim1);
    limit.AddXY(stopKhz, 35, chart.Colours().Lim1);
    main.findChild<QCheckBox*>(QStringLiteral("CheckBox3"))->setChecked(false);  // "MaxFilter"
    QCoreApplication::processEvents();

    const double rssBefore = RssMegabytes();
    QListWidget* list = main.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    QPushButton* displayPeaks = main.findChild<QPushButton*>(QStringLiteral("Button8"));
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        displayPeaks->click();
        QCoreApplication::processEvents();
        const double s = double(timer.nsecsElapsed()) / 1e9;
        seconds += s;
        state.SetIterationTime(s);
    }
    const double mean = seconds / double(state.iterations());
    state.counters["peaks"] = list ? double(list->count()) : 0;
    state.counters["rss_before_MB"] = rssBefore;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    state.counters["s_per_goal"] = mean / kGoalSeconds;
    state.counters["rss_per_goal"] = PeakRssMegabytes() / kGoalMegabytes;
}
BENCHMARK(BM_EveryPointPeaksShown)->Arg(300000)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace
