// Click-rate cost: one zero-span frame decoded, shown in its series and scanned for clicks, at 601
// and 1001 samples (quiet, and with clicks that are logged and kept); and the memory 10,000
// recorded clicks take in the click list.
#include <QByteArray>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "applications/click_list.h"
#include "applications/click_rate_mode.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "instruments/analyzer_io.h"
#include "instruments/commands_analyzer.h"
#include "instruments/instrument_state.h"
#include "instruments/sessions.h"
#include "instruments/visa_binding.h"

namespace {

using namespace quorvel;

// A big-endian "#9" block of `points` floats: noise around 40 dBuV, and with `clicks` three
// bursts above 66 (a short, a medium and a long one).
QByteArray FrameReply(int points, int variant, bool clicks) {
    QByteArray data;
    for (int i = 0; i < points; ++i) {
        float v = 40.0f + 3.0f * std::sin(0.37f * float(i) + float(variant));
        if (clicks && ((i >= 50 && i < 58) || (i >= 200 && i < 240) || (i >= 400 && i < 420))) v = 75.0f;
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int b = 3; b >= 0; --b) data += char((bits >> (8 * b)) & 0xFF);
    }
    return "#9" + QByteArray::number(data.size()).rightJustified(9, '0') + data + "\n";
}

// The mode with its instrument objects, no VISA library and no window.
struct Bench {
    explicit Bench(int points) {
        state.SweepPoints = points;
        state.RigolBigEndianBlock = true;
        settings.Invert_IEEE = -1;
        mode.ClickRateState.time = mode.Clock().Now();
        mode.SetClassBounds();
    }
    VisaLibrary visa;
    InstrumentSessions sessions{visa};
    InstrumentState state;
    Settings settings;
    InstrumentIo io{sessions, state, settings};
    AnalyzerCommandMemory memory;
    MeasurementSwitches switches;
    RunFlags flags;
    NullReceiverLink receiver;
    AnalyzerCommands commands{io, state, settings, memory, switches, flags, receiver};
    TMyClickList list;
    ClickRateMode mode{ClickRateInstruments{sessions, io, state, commands, settings}, list};
};

void BM_ClickFrame(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const bool clicks = state.range(1) != 0;
    Bench bench(points);
    // Two frames in turn, so that none is taken for a repeat of the one before.
    const QByteArray replies[2] = {FrameReply(points, 0, clicks), FrameReply(points, 1, clicks)};
    ChartSeries& series = bench.mode.Series1();
    bench.mode.ProcessFrame(replies[1], series, kClickFrameColour, 1);  // the points exist
    qint64 frame = 2;
    for (auto _ : state) {
        bench.mode.ProcessFrame(replies[frame & 1], series, kClickFrameColour, frame);
        ++frame;
        // The oldest kept frames go, so that the list's memory is reused: the cost of fresh memory
        // for a growing list is the list benchmark's.
        while (bench.list.Count() > 64) bench.list.Delete(0);
    }
    state.counters["clicks/frame"] = clicks ? 3 : 0;
}
BENCHMARK(BM_ClickFrame)
    ->Args({601, 0})
    ->Args({601, 1})
    ->Args({1001, 0})
    ->Args({1001, 1})
    ->Unit(benchmark::kMicrosecond);

// The memory of 10,000 recorded clicks, and the time to record them into a growing list.
void BM_ClickListMemory(benchmark::State& state) {
    clicks frame{};
    for (int i = 0; i < kClickSamples; ++i) frame[static_cast<std::size_t>(i)] = 40.0 + i * 0.01;
    double perClick = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto list = std::make_unique<TMyClickList>();
        for (int i = 0; i < 10000; ++i) list->Add(frame);
        const std::size_t after = mallinfo2().uordblks;
        perClick = double(after - before) / 10000.0;
        benchmark::DoNotOptimize(list->Count());
    }
    state.counters["bytes/click"] = perClick;
    state.counters["overhead %"] = (perClick / sizeof(clicks) - 1.0) * 100.0;
}
BENCHMARK(BM_ClickListMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
