/*
 * Turns a segment table into a run-time estimate in seconds and renders seconds as an "hh:mm:ss"
 * clock.
 */
#include "measurement/run_time.h"

#include "core/utils_waits.h"
#include "measurement/segment_tables.h"

namespace quorvel {

int EstimateMeasureSeconds(const SegTable& table, const QString& mode, double emiFactor, int sweepPoints) {
    const int count = table.Count;
    if (count < 1 || count > kMaxSegments) return 0;
    const bool qpeak = table.SetDetector() == QLatin1String("QPEAK");
    // cp is segments times sweep points: with 10 segments of 501 points, "emi_scan" without QPEAK
    // gives 5010 * 0.1 = 501 seconds.
    const double cp = static_cast<double>(count) * sweepPoints;
    if (mode == QLatin1String("sweep"))
        return RoundHalfAway(static_cast<double>(table.TotalSweepMs) / 1000.0);
    if (mode == QLatin1String("emi"))
        return RoundHalfAway(qpeak ? cp * 5000.0 / 1000.0 : cp * 100.0 * emiFactor / 1000.0);
    if (mode == QLatin1String("emi_fix")) return RoundHalfAway(qpeak ? cp * 3.6 : cp * 2.6);
    if (mode == QLatin1String("emi_scan")) return RoundHalfAway(qpeak ? cp * 2.0 : cp * 0.1);
    return 0;
}

QString EstimateTimeText(int seconds) {
    // The double modulo keeps negative seconds within 0..86399, so -1 becomes 86399 and reads
    // "23:59:59".
    const qint64 inDay = ((static_cast<qint64>(seconds) % 86400) + 86400) % 86400;
    const auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return two(inDay / 3600) + QLatin1Char(':') + two(inDay / 60 % 60) + QLatin1Char(':') + two(inDay % 60);
}

}  // namespace quorvel
