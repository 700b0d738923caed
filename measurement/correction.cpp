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

void SeriesCursor::SampleTableBlock(const double* at, std::size_t begin, std::size_t end, double* values) {
    const TablePoints& t = *table_;
    const std::vector<TableRun>& runs = t.Runs();
    if (count_ == 1) {
        const double y = t.Y(0);
        for (std::size_t i = begin; i < end; ++i) values[i] = y;
        return;
    }
    // Arguments that come at least one to every four points take a logarithmic run's levels from
    // the table's cache: computed once, then read as a table of points would be. Sparse
    // arguments compute the two levels they need.
    const auto spread = t.LowerBound(at[end - 1]) - t.LowerBound(at[begin]);
    const bool cached = spread <= 4 * static_cast<std::int64_t>(end - begin);
    const auto level = [&](std::size_t r, std::int64_t k) {
        const TableRun& run = runs[r];
        if (cached && run.rule == TableLevelRule::Log) return t.CachedY(t.FirstIndex(r) + k);
        return run.Level(run.X(k));
    };

    // The walk's run: the first whose last x is not below the argument. A block that starts below
    // it (a new evaluation) walks from the first run again.
    std::size_t r = tableRun_;
    if (r >= runs.size() || (r > 0 && runs[r - 1].LastX() >= at[begin])) r = 0;
    std::int64_t lastHi = -1;  // the point whose level lastHiY holds
    double lastHiY = 0;
    std::size_t i = begin;
    while (i < end) {
        // x is at most the table's last x, so the walk stops inside the table.
        while (runs[r].LastX() < at[i]) ++r;
        // hi: the first point from index 1 on whose x is not below the argument; lo just before.
        std::size_t rHi = r;
        std::int64_t kHi = runs[r].LowerK(at[i]);
        if (t.FirstIndex(rHi) + kHi == 0) {
            if (runs[0].count > 1) {
                kHi = 1;
            } else {
                rHi = 1;
                kHi = 0;
            }
        }
        std::size_t rLo = rHi;
        std::int64_t kLo = kHi - 1;
        if (kHi == 0) {
            rLo = rHi - 1;
            kLo = runs[rLo].count - 1;
        }
        const std::int64_t hi = t.FirstIndex(rHi) + kHi;
        const double xLo = runs[rLo].X(kLo), xHi = runs[rHi].X(kHi);
        const double yLo = hi - 1 == lastHi ? lastHiY : level(rLo, kLo);
        const double span = xHi - xLo;
        if (span == 0) {  // a vertical step at the table's first x
            values[i++] = yLo;
            continue;
        }
        const double yHi = level(rHi, kHi);
        lastHi = hi;
        lastHiY = yHi;
        const double slope = (yHi - yLo) / span;
        // The following arguments up to the segment's end have the same bisection result.
        do {
            values[i] = yLo + slope * (at[i] - xLo);
            ++i;
        } while (i < end && at[i] <= xHi);
    }
    tableRun_ = r;
}

}  // namespace quorvel
