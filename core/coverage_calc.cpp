/*
 * Turns the coverage frame's text inputs into its two read-outs: Distance parses interval and
 * speed into metres between points, which the resolution formats directly and the point count
 * divides the route length by; any unparsable input yields an empty string.
 */
#include "core/coverage_calc.h"

#include "core/number_format.h"
#include "core/utils_numbers.h"

namespace quorvel {

namespace {

bool Distance(const QString& intervalMs, const QString& speedKmh, double& metres) {
    double interval = 0;
    double speed = 0;
    if (!TryStrToFloatDotComma(intervalMs, interval) || !TryStrToFloatDotComma(speedKmh, speed)) return false;
    // Seconds times metres per second: 500 ms at 36 km/h gives 0.5 × 36 × 1000 / 3600 = 5 m.
    metres = interval / 1000.0 * speed * 1000.0 / 3600.0;
    return true;
}

}  // namespace

QString CalcCoverageResolution(const QString& intervalMs, const QString& speedKmh) {
    double metres = 0;
    if (!Distance(intervalMs, speedKmh, metres)) return {};
    return FormatFixed(metres, 2);
}

QString CalcCoveragePoints(const QString& intervalMs, const QString& speedKmh, const QString& lengthKm) {
    double metres = 0;
    double length = 0;
    if (!Distance(intervalMs, speedKmh, metres) || !TryStrToFloatDotComma(lengthKm, length)) return {};
    // A zero distance gives no finite count: shown empty rather than "INF".
    if (metres == 0) return {};
    // A 2 km route at 5 m per point gives 2000 / 5 = 400 points.
    return FormatFixed(length * 1000.0 / metres, 0);
}

}  // namespace quorvel
