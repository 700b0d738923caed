// What a pumping wait costs: the 8000 ms wait after an analyzer mode switch must leave the
// processor idle, not spin. Also the price of one fixed-notation formatting.
#include <QCoreApplication>
#include <QTimer>
#include <ctime>

#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "core/number_format.h"
#include "core/utils_waits.h"
#include "core/waits.h"

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double WallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

QCoreApplication& App() {
    return quorvel::BenchApp<QCoreApplication>("bench_waits");
}

void BM_PumpingDelay8000ms(benchmark::State& state) {
    App();
    // A timer ticking as the main window's one-second timer does, so that events really are
    // dispatched during the wait.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1000);
    for (auto _ : state) {
        const double cpu0 = CpuSeconds();
        const double wall0 = WallSeconds();
        quorvel::DelayMs(8000, true);
        const double cpu = CpuSeconds() - cpu0;
        const double wall = WallSeconds() - wall0;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["wall_ms"] = wall * 1000.0;
        state.counters["timer_ticks"] = ticks;
    }
}
BENCHMARK(BM_PumpingDelay8000ms)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FormatFixed(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvel::FormatFixed(v, 3, 10, QLatin1Char('.')));
        v += 0.001;
    }
}
BENCHMARK(BM_FormatFixed);

void BM_FormatGeneral(benchmark::State& state) {
    double v = 48.1173;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvel::FormatGeneral(v, 15, QLatin1Char('.')));
        v += 1e-7;
    }
}
BENCHMARK(BM_FormatGeneral);

}  // namespace
