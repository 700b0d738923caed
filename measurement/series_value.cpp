#include "measurement/series_value.h"

#include "platform/chart/chart_series.h"

namespace quorvel {

double SeriesValueAt(const ChartSeries& series, int& inRange, qint64 x) {
    const std::vector<double>& xs = series.XValues();
    const std::vector<double>& ys = series.YValues();
    const double at = static_cast<double>(x);
    inRange = -1;
    if (xs.empty() || at < xs.front() || at > xs.back()) return 0;
    std::size_t lo = 0;
    std::size_t hi = xs.size() - 1;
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
