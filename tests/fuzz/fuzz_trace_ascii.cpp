// The ASCII list forms of every analyzer family (UNI-T, Rigol RSA real-time and EMI, R&S FPC and
// FPH, Siglent SSA and swept, OWON): the selector picks the reader and the settings it reads, the
// reply is merged twice into one series as two sweeps of a segment.

#include "fuzz_support.h"
#include "instruments/trace_readers.h"
#include "platform/chart/chart_model.h"
#include "platform/dialogs/scripted_dialogs.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnsureApp();
    static ScriptedDialogs dialogs;
    static ScopedAppDialogs scope(dialogs);
    fuzz::ResetMessages();
    dialogs.ClearRecords();

    static const TraceReaderKind kKinds[] = {
        TraceReaderKind::UniT,           TraceReaderKind::UniTEmi,     TraceReaderKind::RigolRealtime,
        TraceReaderKind::RigolEmi,       TraceReaderKind::Fpc,         TraceReaderKind::SiglentSsaDbm,
        TraceReaderKind::SiglentSsaDbuv, TraceReaderKind::Owon,        TraceReaderKind::OwonPoints,
        TraceReaderKind::SiglentDbm,     TraceReaderKind::SiglentDbuv, TraceReaderKind::SiglentRealtime,
    };
    static const int kPoints[] = {601, 0, 1, 2, 11, 751};
    static const int kSubModels[] = {kSiglentNone,    kSiglentSsa,  kSiglentSva,
                                     kSiglentSsaPlus, kSiglentSsaR, kSiglentSsa5000};

    const fuzz::Split in = fuzz::TakeSelector(data, size);
    const uint8_t s = in.selector;
    const TraceReaderKind kind = kKinds[(s & 15) % std::size(kKinds)];
    TraceReaderContext context;
    context.SweepPoints = kPoints[(s >> 4) % std::size(kPoints)];
    context.SiglentSubModel = kSubModels[(s >> 5) % std::size(kSubModels)];
    context.FirmwareVersion = (s & 64) ? 100 : 999999;
    context.Sweep_Add_107dB = s & 128;
    context.MaxHoldOn = s & 32;
    TraceReaderArgs args;
    args.lengthCheckFlag = (s >> 6) & 1;
    args.pointCount = kPoints[(s >> 2) % std::size(kPoints)];

    ChartModel chart;
    ChartSeries& series = chart.Series(ChartRole::Set1);
    const TraceTarget target{&series, QColor(Qt::red), 9000, 150000};
    const QByteArray reply = fuzz::Bytes(in.data, in.size);
    ApplyTraceReply(kind, reply, target, context, args);
    ApplyTraceReply(kind, reply, target, context, args);
    return 0;
}
