#pragma once

// The trace readers on the analyzer session: each reads one reply with viRead and writes its
// points into the given series (see trace_readers.h for the forms and the rules).

#include <QByteArray>
#include <QColor>

#include "instruments/trace_readers.h"

namespace quorvel {

class ChartSeries;
class InstrumentSessions;
struct InstrumentState;
struct Settings;
struct RunFlags;

// The most a reply may hold; the rest of a longer one is read away and dropped.
inline constexpr qsizetype kMaxTraceReplyBytes = 1 << 20;

class TraceReaders {
  public:
    TraceReaders(InstrumentSessions& sessions, const InstrumentState& state, const Settings& settings,
                 const RunFlags& flags);

    // The Options window's "Show readout measurement values in messages box" (not stored).
    bool ShowReadoutValues = false;

    // Every reader takes the series, the colour for new points and the segment's start and stop
    // in Hz. `count` of the result is the Integer of the counting readers; `conversionError` tells
    // the caller that a reader without a caught conversion stopped at a value that is not a number.
    TraceReadResult ReadAnalyzerTraceRigol(ChartSeries& series, const QColor& colour, qint64 start,
                                           qint64 stop);
    // "Unit" is UNI-T in these two.
    TraceReadResult ReadAnalyzerTraceUnit(ChartSeries& series, const QColor& colour, qint64 start,
                                          qint64 stop);
    TraceReadResult ReadAnalyzerTraceUnitEmi(ChartSeries& series, const QColor& colour, qint64 start,
                                             qint64 stop);
    TraceReadResult ReadAnalyzerTraceRigolRealtime(ChartSeries& series, const QColor& colour, qint64 start,
                                                   qint64 stop);
    TraceReadResult ReadAnalyzerTraceRigolEmi(ChartSeries& series, const QColor& colour, qint64 start,
                                              qint64 stop);
    TraceReadResult ReadAnalyzerTraceFpc(ChartSeries& series, const QColor& colour, qint64 start,
                                         qint64 stop);
    // flag 1: the reply length is compared with the expected one.
    TraceReadResult ReadAnalyzerTraceSiglentSsaDbm(ChartSeries& series, const QColor& colour, qint64 start,
                                                   qint64 stop, int flag);
    TraceReadResult ReadAnalyzerTraceSiglentSsaDbuv(ChartSeries& series, const QColor& colour, qint64 start,
                                                    qint64 stop, int flag);
    TraceReadResult ReadAnalyzerTraceOwon(ChartSeries& series, const QColor& colour, qint64 start,
                                          qint64 stop);
    // points: the count read from the analyzer, used for the x step.
    TraceReadResult ReadAnalyzerTraceOwonPoints(int points, ChartSeries& series, const QColor& colour,
                                                qint64 start, qint64 stop);
    TraceReadResult ReadAnalyzerTraceSiglentDbm(ChartSeries& series, const QColor& colour, qint64 start,
                                                qint64 stop);
    TraceReadResult ReadAnalyzerTraceSiglentDbuv(ChartSeries& series, const QColor& colour, qint64 start,
                                                 qint64 stop);
    TraceReadResult ReadAnalyzerTraceSiglentRealtime(ChartSeries& series, const QColor& colour, qint64 start,
                                                     qint64 stop);

    // The values the readers use, gathered from the program's objects.
    TraceReaderContext Context() const;
    // One reply from the analyzer session, read in chunks of `chunkBytes` until it ends; empty
    // when nothing came (time-out, no session, no library).
    QByteArray ReadTraceReply(int chunkBytes);

  private:
    TraceReadResult Read(TraceReaderKind kind, ChartSeries& series, const QColor& colour, qint64 start,
                         qint64 stop, const TraceReaderArgs& args = {});

    InstrumentSessions& sessions_;
    const InstrumentState& state_;
    const Settings& settings_;
    const RunFlags& flags_;
};

}  // namespace quorvel
