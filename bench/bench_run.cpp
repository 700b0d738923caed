// What a run costs: the program's own work per segment of a simulated Rigol DSA run on virtual
// time (commands, the 601-point block, the series), and the processor a real-time run uses while
// it waits for a sweep and sits in a pause.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/bench_app.h"
#include "core/core_context.h"
#include "core/message_panel.h"
#include "core/virtual_clock.h"
#include "datafiles/editor_state.h"
#include "instruments/instrument_context.h"
#include "measurement/measurement_context.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace {

using namespace quorvel;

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
    return quorvel::BenchApp<QCoreApplication>("bench_run");
}

// The engine on its contexts with the simulated DSA815 connected and a plan of `sweepsMs` segments.
struct Bench {
    explicit Bench(const std::vector<int>& sweepsMs) {
        App();
        core.paths = BuildDataPaths(root.path(), root.path());
        qputenv(kVisaLibraryEnv, QV_BIN_DIR "/libqvvisa_sim.so");
        in.visa.LoadVisaLibrary();
        in.sessions.OpenResourceManager();
        in.sessions.OpenAnalyzerSession(QStringLiteral("TCPIP0::rigol-dsa815::INSTR"));
        in.sessions.AnalyzerConnected = true;
        in.state.InstrumentFamily = kFamilyRigol;
        in.state.InstrumentModel = kModelDsa815;
        in.state.RigolBigEndianBlock = true;
        QString text = QStringLiteral("[Data]\r\n");
        qint64 f = 150000;
        for (size_t i = 0; i < sweepsMs.size(); ++i) {
            const QString n = QString::number(i + 1);
            text += "FRQa__" + n + "=" + QString::number(f) + "\r\n";
            f += 10000000;
            text += "FRQb__" + n + "=" + QString::number(f) + "\r\nBW____" + n + "=120000\r\nSweep_" + n +
                    "=" + QString::number(sweepsMs[i]) + "\r\nAtt___" + n + "=10\r\nPreAmp" + n +
                    "=off\r\nDetector" + n + "=POS\r\n";
        }
        const QString path = root.path() + "/bench.seg";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toLatin1());
        file.close();
        m.segmentOps.LoadSegmentFile(SegmentTableId::Set1Segments, path);
    }
    ~Bench() {
        in.sessions.CloseResourceManager();
        in.visa.UnloadVisaLibrary();
    }

    QTemporaryDir root;
    ScriptedDialogs dialogs;
    ScopedAppDialogs dialogsScope{dialogs};
    CoreContext core;
    InstrumentContext in{core, MainMessagePanel()};
    ChartModel chart;
    EditorState editor;
    MeasurementContext m{core, in, chart, editor};
};

void BM_SimulatedRun(benchmark::State& state) {
    VirtualWaits time;
    Bench bench(std::vector<int>(10, 100));
    constexpr int kSegments = 10;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MainMessagePanel().ClearMessages();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        bench.m.run.Play(false);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["segment_us"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * kSegments);
    state.counters["points"] = bench.chart.Series(ChartRole::Raw1).Count();
}
BENCHMARK(BM_SimulatedRun)->Unit(benchmark::kMillisecond);

void BM_RunIdleCpu(benchmark::State& state) {
    // Real time: a 3 s sweep, then a 3 s pause before the next segment.
    Bench bench({3000, 0});
    bench.in.state.ModelSweepDelayMs = 0;
    for (auto _ : state) {
        MainMessagePanel().ClearMessages();
        const double cpu0 = CpuSeconds();
        const double wall0 = WallSeconds();
        // After the preset (2 x 2 s) the first sweep runs; Pause during it, Play 3 s after it ends.
        QTimer::singleShot(5000, [&] { bench.m.run.Pause(); });
        QTimer::singleShot(10000, [&] { bench.m.run.Play(false); });
        bench.m.run.Play(false);
        const double cpu = CpuSeconds() - cpu0;
        const double wall = WallSeconds() - wall0;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["wall_ms"] = wall * 1000.0;
        state.counters["paused"] =
            MainMessagePanel().Lines().size() > 0 &&
            std::any_of(MainMessagePanel().Lines().begin(), MainMessagePanel().Lines().end(),
                        [](const MessageLine& l) { return l.text.contains("pause at seg"); });
    }
}
BENCHMARK(BM_RunIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
