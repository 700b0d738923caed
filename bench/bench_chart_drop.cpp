// A chart file with n quasi-peak lines of Set1 dropped on the main window (the whole program,
// offscreen, its main window shown at 1366 x 768), timed until the events the drop leaves are
// handled, as a user waits for it. The file holds its peak line before the quasi-peak lines (as a
// file put together by hand may), so each quasi-peak mark can be drawn while the file is applied.
// Goal: the drop's time grows linearly with the lines: counter "us_per_line" about the same at
// every size, and the fitted complexity O(N).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "bench/bench_app.h"
#include "core/message_panel.h"
#include "core/ui/main_window.h"
#include "measurement/measurement_context.h"
#include "results/chart_file_format.h"
#include "results/chart_files.h"

namespace {

using namespace quorvel;

QApplication& App() {
    return quorvel::BenchApp<QApplication>("bench_chart_drop");
}

// Axes of 150 kHz to 30 MHz and 0 to 100 dBuV, one peak line, then `lines` quasi-peak lines of
// Set1 spread over the axis.
QString WriteQuasiPeakFile(const QString& folder, int lines) {
    const QString path = folder + QStringLiteral("/qp%1.drw").arg(lines);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    ChartRecordWriter w(file);
    w.WriteAxis(ChartTag::BottomAxis, 150, 30000);
    w.WriteAxis(ChartTag::LeftAxis, 0, 100);
    w.WriteVersion();
    w.WriteStringListRecords(ChartTag::Set1PeakLines, QStringList{QStringLiteral("1;1000.00;50.00;-6.00;")});
    QStringList quasiPeaks;
    for (int i = 1; i <= lines; ++i) {
        const QString khz = QString::number(150 + i * (29000.0 / lines), 'f', 2);
        quasiPeaks << QStringLiteral("%1;9000;%2;%2;%3;").arg(i).arg(khz).arg(30 + i % 40);
    }
    w.WriteStringListRecords(ChartTag::Set1QpLines, quasiPeaks);
    return w.Finish() ? path : QString();
}

struct Program {
    Program() {
        App();
        windows = CreateAppWindows(app, folder.path() + QStringLiteral("/"), {});
        windows->mainWindow->resize(1366, 768);
        windows->mainWindow->show();
        QCoreApplication::processEvents();
    }
    QTemporaryDir folder;
    AppContext app;
    std::unique_ptr<AppWindows> windows;
};

void BM_DropQuasiPeakLines(benchmark::State& state) {
    Program p;
    const int lines = int(state.range(0));
    const QString path = WriteQuasiPeakFile(p.folder.path(), lines);
    if (path.isEmpty()) {
        state.SkipWithError("the chart file could not be written");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool loaded = p.windows->chartFiles->FilesDropped({path});
        QCoreApplication::processEvents();
        const double s = double(timer.nsecsElapsed()) / 1e9;
        total += s;
        state.SetIterationTime(s);
        if (!loaded || p.app.measurement->peakResults.Set(1).qpLines.size() != lines) {
            state.SkipWithError("the file did not load");
            break;
        }
        // The panel's lines of each drop would pile up over the iterations.
        MainMessagePanel().ClearMessages();
    }
    state.SetComplexityN(lines);
    state.counters["us_per_line"] = total * 1e6 / double(state.iterations()) / lines;
}
BENCHMARK(BM_DropQuasiPeakLines)
    ->Arg(32)
    ->Arg(64)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
