// Trace reading cost: decoding a 601-point IEEE block and 601-point ASCII lists (one analyzer
// reply each), and merging 1,000 sweeps into one series with max hold.
#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "instruments/trace_readers.h"
#include "platform/chart/chart_model.h"

namespace {

using namespace quorvel;

// Each built reply and each stored sweep holds this many points, the same count given to the
// readers as SweepPoints.
constexpr int kPoints = 601;

float Level(int i, int sweep) {
    // A sine ripple of ±3 around -95 that shifts with `sweep`, plus a single point at index 252
    // lifted by 65, so that sweeps differ but keep one peak.
    return -95.0f + 3.0f * std::sin(0.37f * float(i) + float(sweep)) + (i == 252 ? 65.0f : 0.0f);
}

QByteArray BlockReply() {
    QByteArray data;
    for (int i = 0; i < kPoints; ++i) {
        const float v = Level(i, 0);
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        // Bytes go out most significant first, matching RigolBigEndianBlock = true in the decode
        // benchmark.
        for (int b = 3; b >= 0; --b) data += char((bits >> (8 * b)) & 0xFF);
    }
    // A definite-length block header: "#9" and then the byte count in nine digits. 601 floats of 4
    // bytes give "#9000002404", followed by the data and a newline.
    return "#9" + QByteArray::number(data.size()).rightJustified(9, '0') + data + "\n";
}

// width 0: "%.2f" (OWON, UNI-T, FPC); 16: the Siglent SSA form with a "," after every value.
QByteArray ListReply(int width) {
    QByteArray list;
    char text[32];
    for (int i = 0; i < kPoints; ++i) {
        // Any non-zero width selects the second form.
        if (width == 0) {
            if (i > 0) list += ',';
            std::snprintf(text, sizeof text, "%.2f", Level(i, 0));
        } else {
            std::snprintf(text, sizeof text, "%.9e,", Level(i, 0));
        }
        list += text;
    }
    return list + "\n";
}

void BM_DecodeBlock601(benchmark::State& state) {
    const QByteArray reply = BlockReply();
    TraceReaderContext context;
    context.RigolBigEndianBlock = true;
    context.SweepPoints = kPoints;
    for (auto _ : state) {
        DecodedTrace trace = DecodeRigolBlock(reply, context);
        // Keeping the result observable stops the decode from being optimized away.
        benchmark::DoNotOptimize(trace.levels.data());
    }
}
BENCHMARK(BM_DecodeBlock601);

void BM_DecodeAscii601(benchmark::State& state) {
    // Argument 1 pairs the trailing-comma list with the SiglentSsaDbm reader, and argument 0 pairs
    // the %.2f list with the Fpc reader.
    const bool ssa = state.range(0) == 1;
    const QByteArray reply = ListReply(ssa ? 16 : 0);
    TraceReaderContext context;
    context.SweepPoints = kPoints;
    const TraceReaderKind kind = ssa ? TraceReaderKind::SiglentSsaDbm : TraceReaderKind::Fpc;
    for (auto _ : state) {
        DecodedTrace trace = DecodeAsciiTrace(kind, reply, context, {1, 0});
        benchmark::DoNotOptimize(trace.levels.data());
    }
    state.SetLabel(ssa ? "SSA form, 16-character values" : "%.2f values");
}
BENCHMARK(BM_DecodeAscii601)->Arg(0)->Arg(1);

// One iteration: 1,000 sweeps of one segment written into the series with max hold on.
void BM_MaxHoldMerge1000(benchmark::State& state) {
    // Eight distinct sweeps are cycled by t % 8, so successive writes carry different levels and
    // max hold must compare values rather than meet the same ones.
    std::vector<std::vector<double>> sweeps(8);
    for (int s = 0; s < 8; ++s)
        for (int i = 0; i < kPoints; ++i) sweeps[s].push_back(Level(i, s));
    ChartModel chart;
    ChartSeries& raw = chart.Series(ChartRole::Raw1);
    const TraceStepping stepping = TraceStep(150000, 30000000, kPoints, kPoints);
    for (auto _ : state) {
        // Clearing first makes every iteration start from an empty series, so each iteration
        // measures the same 1,000 merges.
        raw.Clear();
        for (int t = 0; t < 1000; ++t) WriteTracePoints(raw, QColor(Qt::gray), stepping, sweeps[t % 8], true);
        benchmark::DoNotOptimize(raw.YValues().data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);  // items: traces
}
BENCHMARK(BM_MaxHoldMerge1000)->Unit(benchmark::kMillisecond);

}  // namespace
