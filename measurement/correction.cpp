#include "measurement/correction.h"

#include <cmath>

#include "core/utils_waits.h"
#include "measurement/series_value.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

double CurrentToFieldTerm(qint64 khz, double lengthM, double distanceM) {
    if (!(lengthM > 0) || !(distanceM > 0) || khz <= 0) return 0;
    const double f = static_cast<double>(khz);
    const double lambda = 300000.0 / f;
    const double ratio =
        2 * lengthM > lambda ? 188.4955592 / distanceM : f * 0.001256637 * lengthM / distanceM;
    const double term = 20 * std::log10(ratio);
    return std::isfinite(term) ? term : 0;
}

double CorrectionAt(const ChartModel& chart, double khz, double i2eLength, double i2eDistance) {
    const qint64 k = RoundHalfAway64(khz);
    return -SeriesValueAt(chart.Series(ChartRole::Cable), k) -
           SeriesValueAt(chart.Series(ChartRole::Lisn), k) + SeriesValueAt(chart.Series(ChartRole::Ant), k) -
           SeriesValueAt(chart.Series(ChartRole::Amp), k) + CurrentToFieldTerm(k, i2eLength, i2eDistance);
}

double SeriesCursor::ValueAt(qint64 x, int& inRange) {
    const std::vector<double>& xs = series_.XValues();
    const std::vector<double>& ys = series_.YValues();
    const double at = static_cast<double>(x);
    inRange = -1;
    if (xs.empty() || at < xs.front() || at > xs.back()) return 0;
    // A table replaced under the walk (a project loaded while events are pumped) starts it again.
    if (next_ >= xs.size() || (next_ > 0 && xs[next_ - 1] >= at)) next_ = 0;
    while (next_ < xs.size() && xs[next_] < at) ++next_;
    inRange = 1;
    // The bisection ends with hi at the first index from 1 on whose x is not below the argument.
    const std::size_t hi = std::max<std::size_t>(1, next_);
    if (xs.size() == 1) return ys[0];
    const std::size_t lo = hi - 1;
    const double span = xs[hi] - xs[lo];
    if (span == 0) return ys[lo];
    return ys[lo] + (ys[hi] - ys[lo]) / span * (at - xs[lo]);
}

}  // namespace quorvel
