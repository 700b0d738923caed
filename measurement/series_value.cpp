/*
 * Gives the y of a chart series at one x by bisection over ascending x values and linear
 * interpolation between the two neighbours. A series that carries a TablePoints table is answered
 * by TableValueAt; any other series is searched through its parallel x and y vectors. Both paths
 * set inRange to -1 first and to 1 only once the argument lies between the first and the last x.
 */
#include "measurement/series_value.h"

#include <algorithm>

#include "platform/chart/chart_series.h"

namespace quorvel {

namespace {

// The bisection's answer over a table's points, each computed from its run.
double TableValueAt(const TablePoints& table, int& inRange, double at) {
    const std::int64_t count = table.Count();
    if (at < table.X(0) || at > table.X(count - 1)) return 0;
    inRange = 1;
    if (count == 1) return table.Y(0);
    // The bisection ends with hi at the first index from 1 on whose x is not below the argument.
    const std::int64_t hi = std::max<std::int64_t>(1, table.LowerBound(at));
    const std::int64_t lo = hi - 1;
    const double xLo = table.X(lo);
    const double yLo = table.Y(lo);
    const double span = table.X(hi) - xLo;
    if (span == 0) return yLo;
    // Example: neighbours (10, 2) and (20, 6) at 15 give 2 + 4 / 10 * 5 = 4.
    return yLo + (table.Y(hi) - yLo) / span * (at - xLo);
}

}  // namespace

double SeriesValueAt(const ChartSeries& series, int& inRange, qint64 x) {
    if (const TablePoints* table = series.Table()) {
        inRange = -1;
        return TableValueAt(*table, inRange, static_cast<double>(x));
    }
    const std::vector<double>& xs = series.XValues();
    const std::vector<double>& ys = series.YValues();
    const double at = static_cast<double>(x);
    inRange = -1;
    if (xs.empty() || at < xs.front() || at > xs.back()) return 0;
    std::size_t lo = 0;
    std::size_t hi = xs.size() - 1;
    // Keeps xs[lo] <= at <= xs[hi] and stops when the two are adjacent. Example: xs 10, 20, 30, 40
    // at 25 moves lo to 1, then hi to 2, and interpolates between 20 and 30. A one-point series
    // skips the loop and ends in the span == 0 case.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (at > xs[mid])
            lo = mid;
        else
            hi = mid;
    }
    inRange = 1;
    const double span = xs[hi] - xs[lo];
    if (span == 0) return ys[lo];
    return ys[lo] + (ys[hi] - ys[lo]) / span * (at - xs[lo]);
}

double SeriesValueAt(const ChartSeries& series, qint64 x) {
    int inRange = 0;
    return SeriesValueAt(series, inRange, x);
}

}  // namespace quorvel
