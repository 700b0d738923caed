// IEEE 488.2 definite-length trace blocks (Rigol DSA and RSA) as the block reader takes them from
// the analyzer: decoded and merged twice into one series (the second sweep over the first, with
// max hold on or off), under the settings that change byte order and level additions.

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

    const fuzz::Split in = fuzz::TakeSelector(data, size);
    const uint8_t s = in.selector;
    static const int kPoints[] = {601, 0, 1, 2, 3, 11, 801, 10001};
    TraceReaderContext context;
    context.SweepPoints = kPoints[s & 7];
    context.InstrumentModel = (s & 8) ? kModelRsa : kModelDsa815;
    context.RigolBigEndianBlock = s & 16;
    context.Invert_IEEE = (s & 32) ? 1 : ((s & 64) ? 0 : -1);
    context.Sweep_Add_107dB = s & 128;
    context.ADD107 = (s & 1) ? QStringLiteral("1") : QString();
    context.RsaReadingsInDbm = s & 2;
    context.ShowReadoutValues = s & 4;
    context.MaxHoldOn = s & 16;

    ChartModel chart;
    ChartSeries& series = chart.Series(ChartRole::Set1);
    const TraceTarget target{&series, QColor(Qt::red), 150000, 30000000};
    const QByteArray reply = fuzz::Bytes(in.data, in.size);
    ApplyTraceReply(TraceReaderKind::Rigol, reply, target, context);
    ApplyTraceReply(TraceReaderKind::Rigol, reply, target, context);
    return 0;
}
