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
                                   qint64 start, qint64 stop, const TraceReaderArgs& args) {
    const QByteArray reply = ReadTraceReply(TraceReaderBufferSize(kind));
    return ApplyTraceReply(kind, reply, TraceTarget{&series, colour, start, stop}, Context(), args);
}

TraceReadResult TraceReaders::ReadAnalyzerTraceRigol(ChartSeries& s, const QColor& c, qint64 start,
                                                     qint64 stop) {
    return Read(TraceReaderKind::Rigol, s, c, start, stop);
}
TraceReadResult TraceReaders::ReadAnalyzerTraceUnit(ChartSeries& s, const QColor& c, qint64 start,
                                                    qint64 stop) {
    return Read(TraceReaderKind::UniT, s, c, start, stop);
}
TraceReadResult TraceReaders::ReadAnalyzerTraceUnitEmi(ChartSeries& s, const QColor& c, qint64 start,
                                                       qint64 stop) {
    return Read(TraceReaderKind::UniTEmi, s, c, start, stop);
}
TraceReadResult TraceReaders::ReadAnalyzerTraceRigolRealtime(ChartSeries& s, const QColor& c, qint64 start,
                                                             qint64 stop) {
    return Read(TraceReaderKind::RigolRealtime, s, c, start, stop);
}
TraceReadResult TraceReaders::ReadAnalyzerTraceRigolEmi(ChartSeries& s, const QColor& c, qint64 start,
                                                        qint64 stop) {
    return Read(TraceReaderKind::RigolEmi, s, c, start, stop);
}
TraceReadResult TraceReaders::ReadAnalyzerTraceFpc(ChartSeries& s, const QColor& c, qint64 start,
                                                   qint64 stop) {
    return Read(TraceReaderKind::Fpc, s, c, start, stop);
}
TraceReadResult TraceReaders::ReadAnalyzerTraceSiglentSsaDbm(ChartSeries& s, const QColor& c, qint64 start,
                                                             qint64 stop, int flag) {
    return Read(TraceReaderKind::SiglentSsaDbm, s, c, start, stop, {flag, 0});
}
TraceReadResult TraceReaders::ReadAnalyzerTraceSiglentSsaDbuv(ChartSeries& s, const QColor& c, qint64 start,
                                                              qint64 stop, int flag) {
    return Read(TraceReaderKind::SiglentSsaDbuv, s, c, start, stop, {flag, 0});
}
TraceReadResult TraceReaders::ReadAnalyzerTraceOwon(ChartSeries& s, const QColor& c, qint64 start,
                                                    qint64 stop) {
    return Read(TraceReaderKind::Owon, s, c, start, stop);
}
TraceReadResult TraceReaders::ReadAnalyzerTraceOwonPoints(int points, ChartSeries& s, const QColor& c,
                                                          qint64 start, qint64 stop) {
    return Read(TraceReaderKind::OwonPoints, s, c, start, stop, {0, points});
}
TraceReadResult TraceReaders::ReadAnalyzerTraceSiglentDbm(ChartSeries& s, const QColor& c, qint64 start,
                                                          qint64 stop) {
    return Read(TraceReaderKind::SiglentDbm, s, c, start, stop);
}
TraceReadResult TraceReaders::ReadAnalyzerTraceSiglentDbuv(ChartSeries& s, const QColor& c, qint64 start,
                                                           qint64 stop) {
    return Read(TraceReaderKind::SiglentDbuv, s, c, start, stop);
}
TraceReadResult TraceReaders::ReadAnalyzerTraceSiglentRealtime(ChartSeries& s, const QColor& c, qint64 start,
                                                               qint64 stop) {
    return Read(TraceReaderKind::SiglentRealtime, s, c, start, stop);
}

}  // namespace quorvel
