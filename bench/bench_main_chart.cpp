// The main chart of the whole program (offscreen, its main window shown at 1800 x 1000) with every
// role full (two sets and eight traces of 600,000 points, the tables at 4 kHz steps, the extra
// limit lines and segment marks) and a busy overlay (50 markers per set, 50 chart labels,
// 7 harmonic lines, 100 peak and 100 re-measurement marks per set). Each case is timed until the
// events it leaves are handled, as a user waits for it:
// - BM_MainChartRepaint: F5 with nothing changed. Goal: under 8 ms.
// - BM_MainChartMarksChanged: a peak mark of Set1 moved, then the repaint (the marks over the
//   traces change, the traces do not). Goal: under 8 ms.
// - BM_MainChartAfterSegment: one segment of Set1 measured again (601 points), then the repaint:
//   the traces change, so every graph is drawn again. No goal; for comparison.
// - BM_MainChartCursorLine: a mouse move with the vertical line ("V Line") on. Goal: under 2 ms.
// - BM_MainChartReadOut: a mouse move with the read-out and the segment info. Goal: under 2 ms.
// Counter "ms_per_goal": the mean time over its goal (at most 1 meets it).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>

#include "app/app_context.h"
#include "app/quorvel_app.h"
#include "bench/bench_app.h"
#include "core/ui/main_window.h"
#include "measurement/measurement_context.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "results/results_context.h"
#include "results/ui/chart_panel.h"
#include "results/ui/main_chart.h"

namespace {

using namespace quorvel;
namespace Role = ChartRole;

constexpr int kSweepPoints = 600000;
constexpr double kStartKhz = 150;
constexpr double kStopKhz = 6e6;

QApplication& App() {
    return quorvel::BenchApp<QApplication>("bench_main_chart");
}

void FillStore(ChartModel& model) {
    model.BottomAxis().SetMinMax(kStartKhz, kStopKhz);
    std::vector<double> xs, ys;
    const int sweeps[] = {Role::Set1,       Role::Set2,       Role::Raw1,       Role::Raw2,
                          Role::Trace1Set1, Role::Trace1Set2, Role::Trace2Set1, Role::Trace2Set2,
                          Role::Trace3Set1, Role::Trace3Set2};
    for (int n : sweeps) {
        xs.resize(kSweepPoints);
        ys.resize(kSweepPoints);
        const double step = (kStopKhz - kStartKhz) / (kSweepPoints - 1);
        for (int i = 0; i < kSweepPoints; ++i) {
            xs[size_t(i)] = kStartKhz + i * step;
            ys[size_t(i)] = 20 + n + 10 * std::sin(i * 0.01) + (i % 13);
        }
        model.Series(n).AddPoints(xs, ys);
    }
    const int tables[] = {Role::Lim1,  Role::Lim2, Role::Margin1, Role::Margin2,
                          Role::Cable, Role::Lisn, Role::Amp,     Role::Ant};
    for (int n : tables) {
        xs.clear();
        ys.clear();
        for (double x = kStartKhz; x <= kStopKhz; x += 4) {
            xs.push_back(x);
            ys.push_back(100 + n - 10 * std::log10(x));
        }
        model.Series(n).SetActive(true);
        model.Series(n).AddPoints(xs, ys);
    }
    for (int n = Role::ExtraLimit1First; n <= Role::ExtraLimit2Last; ++n)
        for (int k = 0; k < 20; ++k) model.Series(n).AddXY(kStartKhz * std::pow(1.5, k), 30 + n);
    for (int n : {int(Role::SegSet1), int(Role::SegSet2)}) {
        model.Series(n).SetActive(true);
        for (int k = 0; k < 200; ++k) model.Series(n).AddXY(kStartKhz + k * 30000, 0);
    }
}

void FillMarks(ChartMarks& marks, PeakResults& peaks) {
    for (int set = 1; set <= 2; ++set) {
        MarkerTable& table = set == 1 ? marks.Set1Markers : marks.Set2Markers;
        table.SetCount(kMaxMarkers);
        for (int i = 1; i <= kMaxMarkers; ++i) {
            marker& entry = table.entries[size_t(i)];
            entry.x = kStartKhz * std::pow(1.1, i);
            entry.y = 40.0 + set;
            entry.s_dbuV = QStringLiteral("40.00 dBuV");
            entry.s_dbm = QStringLiteral("-66.99 dBm");
            entry.s_dbpW = QStringLiteral("23.00 dBpW");
        }
        PeakSetResults& r = peaks.Set(set);
        for (int k = 0; k < 100; ++k) {
            const QString f = QString::number(kStartKhz * std::pow(1.08, k), 'f', 2);
            r.peakFreqs << f;
            r.peakLevels << QString::number(50 + set);
            r.qpFreqs << f;
            r.qpLevels << QString::number(48 + set);
        }
    }
    for (int n = 1; n <= kChartLabelSlots; ++n)
        marks.ChartLabelSlots[size_t(n)] = {true,   QStringLiteral("label %1").arg(n), kStartKhz * n, 50, 0,
                                            QRect()};
    for (int n = 1; n <= 7; ++n) marks.HarmonicMarks << QStringLiteral("%1=%2").arg(n).arg(1000 * n);
    marks.PeaksToFront = marks.RemeasureToFront = marks.MarkersToFront = true;
}

struct Program {
    Program() {
        App();
        windows = CreateAppWindows(app, folder.path() + QStringLiteral("/"), {});
        FillStore(app.chart);
        FillMarks(app.results->chartMarks, app.measurement->peakResults);
        windows->mainWindow->resize(1800, 1000);
        windows->mainWindow->show();
        windows->mainChart->RepaintChart();
        QCoreApplication::processEvents();
    }
    ChartWidget& Chart() { return *windows->mainWindow->Chart(); }
    // A mouse move over the plot, from left to right and around again.
    void MoveMouse() {
        const QRect plot = Chart().axisRect()->rect();
        x_ = x_ + 7 > plot.right() ? plot.left() + 1 : x_ + 7;
        const QPointF at(x_, plot.center().y());
        QMouseEvent move(QEvent::MouseMove, at, Chart().mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&Chart(), &move);
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
    AppContext app;
    std::unique_ptr<AppWindows> windows;
    int x_ = 0;
};

template <typename Step>
void Timed(benchmark::State& state, double goalMs, Step step) {
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step();
        const double s = double(timer.nsecsElapsed()) / 1e9;
        total += s;
        state.SetIterationTime(s);
    }
    state.counters["ms_per_goal"] = total * 1000 / double(state.iterations()) / goalMs;
}

void BM_MainChartRepaint(benchmark::State& state) {
    Program p;
    Timed(state, 8, [&] {
        p.windows->mainChart->RepaintChart();
        QCoreApplication::processEvents();
    });
    state.counters["graphs"] = p.Chart().ShownGraphCount();
}
BENCHMARK(BM_MainChartRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainChartMarksChanged(benchmark::State& state) {
    Program p;
    PeakTextList& levels = p.app.measurement->peakResults.Set(1).peakLevels;
    int step = 0;
    Timed(state, 8, [&] {
        levels[10] = QString::number(45 + ++step % 10);
        p.windows->mainChart->RepaintChart();
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_MainChartMarksChanged)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainChartAfterSegment(benchmark::State& state) {
    Program p;
    ChartSeries& set1 = p.app.chart.Series(Role::Set1);
    double level = 0;
    Timed(state, 8, [&] {
        for (int i = 0; i < 601; ++i) set1.SetYValue(i * 1000, level);
        level += 0.5;
        p.windows->mainChart->RepaintChart();
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_MainChartAfterSegment)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainChartCursorLine(benchmark::State& state) {
    Program p;
    p.windows->chartPanel->MarkerTab()
        ->findChild<QCheckBox*>(QStringLiteral("CheckBox54"))
        ->setChecked(true);  // "V Line"
    QCoreApplication::processEvents();
    Timed(state, 2, [&] { p.MoveMouse(); });
}
BENCHMARK(BM_MainChartCursorLine)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainChartReadOut(benchmark::State& state) {
    Program p;
    p.app.core.settings.Show_Seg_Info = true;
    p.windows->chartPanel->Widget()
        ->findChild<QCheckBox*>(QStringLiteral("CheckBox51"))
        ->setChecked(true);  // "Seg Info"
    QCoreApplication::processEvents();
    Timed(state, 2, [&] { p.MoveMouse(); });
}
BENCHMARK(BM_MainChartReadOut)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
