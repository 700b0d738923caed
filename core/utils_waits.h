#pragma once

#include <QtGlobal>

#include "core/run_flags.h"
#include "core/waits.h"

namespace quorvel {

// Waits through the process-wide Waits service (core/waits.h; tests install virtual time), and
// rounding. Everything is meant for the GUI thread.

// Waits ms milliseconds on the tick counter; with pump, events are dispatched meanwhile.
// DelayMs(0, true) returns at once and dispatches nothing.
void DelayMs(quint32 ms, bool pump);
// As DelayMs, but returns as soon as flags.StopRequested is set.
void WaitMs(quint32 ms, bool pump, const RunFlags& flags);
// The wait of a routine that runs with a stop token (core/waits.h): returns as soon as the token
// is seen stopped, and says whether it was.
WaitEnd WaitMs(quint32 ms, bool pump, const StopToken& stop);
// A wait of `ms` milliseconds as DelayMs and WaitMs take it: rounded halves away from zero, 0 for
// a negative time or NaN, the longest (about 49.7 days) beyond 32 bits. Sums of sweep times,
// delays and factors are made in double and clamped here, so none of them overflows an integer.
quint32 ClampedWaitMs(double ms);
// The 32-bit millisecond tick counter.
quint32 TickCountMs();
// One dispatch pass over the pending events.
void ProcessMessages();
// One dispatch pass of a routine that runs with a stop token; Stopped when the token is stopped
// after it (a token stopped before dispatches nothing).
WaitEnd ProcessMessages(const StopToken& stop);

// Rounds halves away from zero: 2.5 -> 3, -2.5 -> -3, -0.5 -> -1. Values beyond the result type
// saturate; NaN gives 0.
int RoundHalfAway(double x);
qint64 RoundHalfAway64(double x);
// Rounds halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. Values beyond the result
// type saturate; NaN gives 0.
int RoundHalfEven(double x);
qint64 RoundHalfEven64(double x);
// A count of seconds as a date-time value in days (whole days plus the fraction of a day).
double SecondsToDateTime(quint32 seconds);

}  // namespace quorvel
