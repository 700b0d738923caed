#pragma once

// The trace readers on the analyzer session: one reply read with viRead and its points written
// into the given series (see trace_readers.h for the forms and the rules).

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

    // Reads one reply of the analyzer and writes its points into `series` by the reader of `kind`
    // (ApplyTraceReply): new points in `colour`, x stepped from start to stop (Hz) over the
    // analyzer's point count. lengthCheckFlag 1: the Siglent SSA readers compare the reply's length
    // with the expected one. Shows nothing: the result carries the reader's lines and box.
    TraceReadResult Read(TraceReaderKind kind, ChartSeries& series, const QColor& colour, qint64 start,
                         qint64 stop, int lengthCheckFlag = 0);

    // The values the readers use, gathered from the program's objects.
    TraceReaderContext Context() const;
    // One reply from the analyzer session, read in chunks of `chunkBytes` until it ends; empty
    // when nothing came (time-out, no session, no library).
    QByteArray ReadTraceReply(int chunkBytes);

  private:
    InstrumentSessions& sessions_;
    const InstrumentState& state_;
    const Settings& settings_;
    const RunFlags& flags_;
};

}  // namespace quorvel
