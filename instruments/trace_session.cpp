// The trace readers on the analyzer session.
#include "instruments/trace_session.h"

#include <algorithm>

#include "core/run_flags.h"
#include "core/settings.h"
#include "instruments/instrument_state.h"
#include "instruments/sessions.h"

namespace quorvel {

TraceReaders::TraceReaders(InstrumentSessions& sessions, const InstrumentState& state,
                           const Settings& settings, const RunFlags& flags)
    : sessions_(sessions), state_(state), settings_(settings), flags_(flags) {}

TraceReaderContext TraceReaders::Context() const {
    TraceReaderContext c;
    c.SweepPoints = state_.SweepPoints;
    c.InstrumentModel = state_.InstrumentModel;
    c.RigolBigEndianBlock = state_.RigolBigEndianBlock;
    c.RsaReadingsInDbm = state_.RsaReadingsInDbm;
    c.SiglentSubModel = state_.SiglentSubModel;
    c.FirmwareVersion = state_.FirmwareVersion;
    c.Sweep_Add_107dB = settings_.Sweep_Add_107dB;
    c.ADD107 = settings_.ADD107;
    c.Invert_IEEE = settings_.Invert_IEEE;
    c.ShowReadoutValues = ShowReadoutValues;
    c.MaxHoldOn = flags_.MaxHoldOn;
    return c;
}

QByteArray TraceReaders::ReadTraceReply(int chunkBytes) {
    QByteArray reply;
    const auto& api = sessions_.Api();
    if (!api.viRead || chunkBytes <= 0) return reply;
    // The status only says whether more of the reply waits; the bytes received are the reply. A
    // reply longer than one buffer is read on, so no rest of it is taken for the next reply.
    QByteArray buffer(chunkBytes, '\0');
    ViStatus status = VI_SUCCESS_MAX_CNT;
    while (status == VI_SUCCESS_MAX_CNT) {
        ViUInt32 count = 0;
        status = api.viRead(sessions_.AnalyzerSession, reinterpret_cast<ViPBuf>(buffer.data()),
                            static_cast<ViUInt32>(chunkBytes), &count);
        const qsizetype taken = std::min<qsizetype>(count, chunkBytes);
        if (reply.size() + taken <= kMaxTraceReplyBytes) reply.append(buffer.constData(), taken);
        if (taken == 0) break;
    }
    return reply;
}

TraceReadResult TraceReaders::Read(TraceReaderKind kind, ChartSeries& series, const QColor& colour,
                                   qint64 start, qint64 stop, int lengthCheckFlag) {
    const QByteArray reply = ReadTraceReply(TraceReaderBufferSize(kind));
    // The OWON's point count is the one just read back from it (SweepPoints).
    const TraceReaderArgs args{lengthCheckFlag, state_.SweepPoints};
    return ApplyTraceReply(kind, reply, TraceTarget{&series, colour, start, stop}, Context(), args);
}

}  // namespace quorvel
