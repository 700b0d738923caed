// The chart's cost with full traces: a repaint of the main chart with every role filled (two sets
// of 600,000 points each, limit and correction tables at 4 kHz steps from 150 kHz to 6 GHz), a
// refresh after one segment changed a set, and filling a series with 600,000 points.
#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "measurement/segment_tables.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/ui/chart_widget.h"
#include "results/chart_readout.h"
#include "results/ui/chart_overlay_painter.h"
#include "results/ui/chart_tickers.h"

namespace {

using quorvel::ChartModel;
using quorvel::ChartWidget;
namespace Role = quorvel::ChartRole;

// The sweeps have this many points from 150 kHz to 6 GHz.
constexpr int kSweepPoints = 600000;
constexpr double kStartKhz = 150;
constexpr double kStopKhz = 6e6;
constexpr double kTableStepKhz = 4;

QApplication& App() {
    return quorvel::BenchApp<QApplication>("bench_chart");
}

void Sweep(std::vector<double>& xs, std::vector<double>& ys, double level) {
    xs.resize(kSweepPoints);
    ys.resize(kSweepPoints);
    // The step is (6,000,000 − 150) / 599,999, about 9.9998 kHz, so the last point lands exactly
    // on kStopKhz.
    const double step = (kStopKhz - kStartKhz) / (kSweepPoints - 1);
    for (int i = 0; i < kSweepPoints; ++i) {
        xs[i] = kStartKhz + i * step;
        // The ±10 sine and the 0–12 sawtooth from i % 13 keep the levels varying from point to
        // point.
        ys[i] = level + 10 * std::sin(i * 0.01) + (i % 13);
    }
}

void Table(std::vector<double>& xs, std::vector<double>& ys, double level) {
    xs.clear();
    ys.clear();
    // Stepping by 4 kHz from 150 to 6,000,000 gives 1,499,963 points per table, more than each
    // sweep.
    for (double x = kStartKhz; x <= kStopKhz; x += kTableStepKhz) {
        xs.push_back(x);
        // The level falls with frequency. With level 100, for example, the curve is 100 − 21.8 at
        // 150 kHz and 100 − 67.8 at 6 GHz.
        ys.push_back(level - 10 * std::log10(x));
    }
}

// full = false: the two sets and the two limits only; true: every role.
std::unique_ptr<ChartModel> FilledModel(bool full) {
    auto model = std::make_unique<ChartModel>();
    // The bottom axis spans exactly the range of the generated data.
    model->BottomAxis().SetMinMax(kStartKhz, kStopKhz);
    std::vector<double> xs, ys;
    std::vector<int> sweeps = {Role::Set1, Role::Set2};
    std::vector<int> tables = {Role::Lim1, Role::Lim2};
    if (full) {
        sweeps.insert(sweeps.end(), {Role::Raw1, Role::Raw2, Role::Trace1Set1, Role::Trace1Set2,
                                     Role::Trace2Set1, Role::Trace2Set2, Role::Trace3Set1, Role::Trace3Set2});
        tables.insert(tables.end(),
                      {Role::Margin1, Role::Margin2, Role::Cable, Role::Lisn, Role::Amp, Role::Ant});
    }
    for (int n : sweeps) {
        // Each role gets its own base level, 20 + n, so the traces do not lie on top of each
        // other.
        Sweep(xs, ys, 20 + n);
        model->Series(n).AddPoints(xs, ys);
    }
    for (int n : tables) {
        Table(xs, ys, 100 + n);
        model->Series(n).SetActive(true);
        model->Series(n).AddPoints(xs, ys);
    }
    if (full) {
        // Each extra limit gets 20 points at 150·1.5^k; the last one, k = 19, is about 332,500
        // kHz.
        for (int n = Role::ExtraLimit1First; n <= Role::ExtraLimit2Last; ++n)
            for (int k = 0; k < 20; ++k) model->Series(n).AddXY(kStartKhz * std::pow(1.5, k), 30 + n);
        for (int n : {int(Role::SegSet1), int(Role::SegSet2)}) {
            model->Series(n).SetActive(true);
            // The segment series get 200 points, 30,000 kHz apart, the last at 5,970,150 kHz.
            for (int k = 0; k < 200; ++k) model->Series(n).AddXY(kStartKhz + k * 30000, 0);
        }
    }
    return model;
}

// The marks a busy chart carries: 50 markers per set, 50 chart labels, 7 harmonic lines.
void FillMarks(quorvel::ChartMarks& marks) {
    for (int set = 1; set <= 2; ++set) {
        quorvel::MarkerTable& table = set == 1 ? marks.Set1Markers : marks.Set2Markers;
        table.SetCount(quorvel::kMaxMarkers);
        // Entries are filled from index 1 to kMaxMarkers. The markers sit at 150·1.1^i kHz.
        for (int i = 1; i <= quorvel::kMaxMarkers; ++i) {
            quorvel::marker& entry = table.entries[size_t(i)];
            entry.x = kStartKhz * std::pow(1.1, i);
            entry.y = 40.0 + set;
            entry.s_dbuV = QStringLiteral("40.00 dBuV");
            entry.s_dbm = QStringLiteral("-66.99 dBm");
            entry.s_dbpW = QStringLiteral("23.00 dBpW");
        }
    }
    for (int n = 1; n <= quorvel::kChartLabelSlots; ++n)
        marks.ChartLabelSlots[size_t(n)] = {true,   QStringLiteral("label %1").arg(n), kStartKhz * n, 50, 0,
                                            QRect()};
    for (int n = 1; n <= 7; ++n) marks.HarmonicMarks << QStringLiteral("%1=%2").arg(n).arg(1000 * n);
}

// 100 peak circles per set, drawn by the peak lists through the chart's mark drawing.
struct BenchPeaks : quorvel::PeakNumbers {
    quorvel::ChartMarkDrawing* canvas = nullptr;
    void DrawPeakNumbers(int set, int mode) override {
        for (int k = 0; k < 100; ++k) {
            const double khz = kStartKhz * std::pow(1.08, k);
            // Mode 2 skips the peak marks and mode 1 skips the re-measure marks; any other mode
            // draws both. The last circle, k = 99, is near 305,500 kHz.
            if (mode != 2) canvas->DrawPeakMark(k + 1, Qt::green, khz, 50 + set);
            if (mode != 1) canvas->DrawRemeasureMark(Qt::green, khz, 48 + set);
        }
    }
};

// Argument 1: every role full, with the overlay marks.
void BM_ChartReplot(benchmark::State& state) {
    App();
    // The benchmark argument chooses the reduced store (0) or the full store with overlay marks
    // (1).
    const bool full = state.range(0) != 0;
    auto model = FilledModel(full);
    ChartWidget chart(*model);
    // A fixed 1600 × 900 size keeps timings comparable between runs and arguments.
    chart.resize(1600, 900);
    chart.show();
    quorvel::ChartViewState view;
    quorvel::ChartDisplayState display;
    quorvel::ChartMarks marks;
    BenchPeaks peaks;
    std::unique_ptr<quorvel::ChartOverlayPainter> overlay;
    QSharedPointer<quorvel::FrequencyTicker> ticker(new quorvel::FrequencyTicker(view));
    if (full) {
        FillMarks(marks);
        chart.SetAxisTickers(ticker, QSharedPointer<quorvel::LevelTicker>(new quorvel::LevelTicker(display)));
        // The overlay keeps references to chart, model, marks and view. peaks is declared before
        // overlay, so it is destroyed after the overlay that points at it.
        overlay = std::make_unique<quorvel::ChartOverlayPainter>(chart, *model, marks, view, ticker.data());
        peaks.canvas = overlay.get();
        overlay->SetPeakNumbers(&peaks);
        marks.PeaksToFront = marks.RemeasureToFront = marks.MarkersToFront = true;
    }
    // The single Refresh before the loop leaves only replot inside the timed loop.
    chart.Refresh();
    for (auto _ : state) chart.replot();
    state.counters["graphs"] = chart.ShownGraphCount();
}
BENCHMARK(BM_ChartReplot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One mouse move over the full store: two level read-outs, the frequency and the segment info of
// both sets over 1000 segments each.
void BM_CursorReadOut(benchmark::State& state) {
    // No ChartWidget is made here; only the read-out text functions over the model and segment
    // tables are timed.
    auto model = FilledModel(true);
    quorvel::ChartDisplayState display;
    quorvel::SegTable set1, set2;
    for (quorvel::SegTable* table : {&set1, &set2}) {
        table->Count = 1000;
        for (int n = 1; n <= 1000; ++n) {
            quorvel::Seg& seg = table->At(n);
            // Starts are in thousandths of the axis unit (150 kHz × 1000). Segment n begins at
            // 150,000 + (n − 1)·6,000,000, so segment 1000 ends at 6,000,149,999, just past
            // kStopKhz × 1000.
            seg.Start = qint64(kStartKhz * 1000) + qint64(n - 1) * 6000000;
            seg.Stop = seg.Start + 5999999;
            seg.bw = QStringLiteral("9000");
            seg.Det = QStringLiteral("POS");
        }
    }
    double x = kStartKhz;
    for (auto _ : state) {
        // Near the top, so the segment search runs through most of the table.
        x = x > kStopKhz - 2000 ? kStopKhz - 200000 : x + 137.5;
        QString a = quorvel::ReadOutText(*model, display, quorvel::kReadOutSet1Cor, x);
        QString b = quorvel::ReadOutText(*model, display, quorvel::kReadOutSet2Cor, x);
        QString f = quorvel::FreqReadOutText(x, true);
        QString seg = quorvel::SegmentInfoText(set1, set2, x);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(f);
        benchmark::DoNotOptimize(seg);
    }
}
BENCHMARK(BM_CursorReadOut)->Unit(benchmark::kMicrosecond);

// One segment of Set1 measured again: the store copy of that set and a repaint.
void BM_ChartRefreshAfterSegment(benchmark::State& state) {
    App();
    auto model = FilledModel(state.range(0) != 0);
    ChartWidget chart(*model);
    chart.resize(1600, 900);
    chart.show();
    chart.Refresh();
    auto& set1 = model->Series(Role::Set1);
    double level = 0;
    for (auto _ : state) {
        for (int i = 0; i < 601; ++i) set1.SetYValue(i * 1000, level);
        // The level changes on every pass, so each pass writes new values rather than the same
        // ones.
        level += 0.5;
        chart.Refresh();
    }
}
BENCHMARK(BM_ChartRefreshAfterSegment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BulkInsert(benchmark::State& state) {
    std::vector<double> xs, ys;
    Sweep(xs, ys, 40);
    ChartModel model;
    auto& s = model.Series(Role::Raw1);
    for (auto _ : state) {
        // Clearing first makes every iteration insert the same 600,000 points into an empty
        // series.
        s.Clear();
        s.AddPoints(xs, ys);
        benchmark::DoNotOptimize(s.Count());
    }
    // Reporting items lets the benchmark library show a points-per-second rate next to the time.
    state.SetItemsProcessed(state.iterations() * kSweepPoints);
}
BENCHMARK(BM_BulkInsert)->Unit(benchmark::kMillisecond);

void BM_AddXYOneByOne(benchmark::State& state) {
    std::vector<double> xs, ys;
    Sweep(xs, ys, 40);
    ChartModel model;
    auto& s = model.Series(Role::Raw1);
    for (auto _ : state) {
        s.Clear();
        // The same points as BM_BulkInsert, added one call at a time, so the two timings show the
        // cost per call.
        for (int i = 0; i < kSweepPoints; ++i) s.AddXY(xs[i], ys[i]);
        benchmark::DoNotOptimize(s.Count());
    }
    state.SetItemsProcessed(state.iterations() * kSweepPoints);
}
BENCHMARK(BM_AddXYOneByOne)->Unit(benchmark::kMillisecond);

// A trace reader with max hold on: find each frequency, keep the larger level.
void BM_MaxHoldPass(benchmark::State& state) {
    std::vector<double> xs, ys;
    Sweep(xs, ys, 40);
    ChartModel model;
    auto& s = model.Series(Role::Raw1);
    s.AddPoints(xs, ys);
    for (auto _ : state) {
        for (int i = 0; i < kSweepPoints; ++i) {
            const int at = s.IndexOfX(xs[i]);
            // The first pass raises every point by 1. Later passes find the stored value already
            // equal to ys[i] + 1, so the comparison fails and only the lookups are timed.
            if (at >= 0 && ys[i] + 1 > s.YValue(at)) s.SetYValue(at, ys[i] + 1);
        }
        benchmark::DoNotOptimize(s.Count());
    }
    state.SetItemsProcessed(state.iterations() * kSweepPoints);
}
BENCHMARK(BM_MaxHoldPass)->Unit(benchmark::kMillisecond);

}  // namespace
