/*
 * The free wait routines forward to whichever Waits service AppWaits() returns at the moment of
 * the call, so installing virtual time (VirtualWaits) redirects every one of them. The rounding
 * helpers work on the magnitude or the floor of a double, map NaN to 0 and saturate at the result
 * type's limits; ClampedWaitMs builds on RoundHalfAway64 to turn any double into a usable 32-bit
 * wait.
 */
#include "core/utils_waits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/waits.h"

namespace quorvel {

void DelayMs(quint32 ms, bool pump) {
    AppWaits().DelayMs(ms, pump);
}

void WaitMs(quint32 ms, bool pump, const RunFlags& flags) {
    AppWaits().WaitMs(ms, pump, flags);
}

WaitEnd WaitMs(quint32 ms, bool pump, const StopToken& stop) {
    return AppWaits().WaitMs(ms, pump, stop);
}

quint32 ClampedWaitMs(double ms) {
    // RoundHalfAway64 already saturates and maps NaN to 0, so the clamp only has to cut to the
    // 32-bit range: -3.7 gives -4 and then 0, 5e9 gives 4294967295.
    return static_cast<quint32>(std::clamp<qint64>(RoundHalfAway64(ms), 0, 0xFFFFFFFFLL));
}

quint32 TickCountMs() {
    return AppWaits().TickMs();
}

void ProcessMessages() {
    AppWaits().ProcessMessages();
}

WaitEnd ProcessMessages(const StopToken& stop) {
    return AppWaits().ProcessMessages(stop);
}

qint64 RoundHalfAway64(double x) {
    if (std::isnan(x)) return 0;
    const double a = std::fabs(x);
    double t = std::trunc(a);
    // Rounding the magnitude and restoring the sign afterwards makes halves go away from zero:
    // -2.5 gives a = 2.5, t = 2, a fraction of 0.5, so t = 3 and the result is -3.
    if (a - t >= 0.5) t += 1.0;
    // The literal is 2^63; a magnitude that large cannot be converted to qint64, so it saturates
    // with the sign of x.
    if (t >= 9223372036854775808.0) {
        return x < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
    const qint64 r = static_cast<qint64>(t);
    return x < 0 ? -r : r;
}

int RoundHalfAway(double x) {
    const qint64 r = RoundHalfAway64(x);
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

qint64 RoundHalfEven64(double x) {
    if (std::isnan(x)) return 0;
    // Written as a double, this literal is 2^63, so any x at or above it saturates instead of
    // overflowing the cast.
    if (x >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
    if (x <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    const double lower = std::floor(x);
    const double fraction = x - lower;
    double r = lower;
    // A nonzero fmod means the floor is odd, so an exact half moves to the even neighbour: 3.5 has
    // floor 3 and gives 4; -2.5 has floor -3, fmod -1, and gives -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) r += 1.0;
    return static_cast<qint64>(r);
}

int RoundHalfEven(double x) {
    const qint64 r = RoundHalfEven64(x);
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

double SecondsToDateTime(quint32 seconds) {
    // For example, 90061 s splits into 1 day and a 3661 s remainder, which is 1 h 1 min 1 s,
    // giving 1 + 3661/86400 ≈ 1.0424.
    const quint32 days = seconds / 86400;
    const quint32 rest = seconds % 86400;
    const quint32 hours = rest / 3600;
    const quint32 minutes = rest % 3600 / 60;
    const quint32 secs = rest % 60;
    return days + (hours * 3600.0 + minutes * 60.0 + secs) / 86400.0;
}

}  // namespace quorvel
