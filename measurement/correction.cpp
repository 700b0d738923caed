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
    ResetUpperVectorState();
    if (count_ == 1) {
        const double y = t.Y(0);
        for (std::size_t i = begin; i < end; ++i) values[i] = y;
        return;
    }
    // Levels of a logarithmic run come from the table's cache where the walk goes from point to
    // point (close arguments): computed once, then read as a table of points would be. A walk
    // that jumps (sparse arguments) computes the two levels it needs.
    const double* block = nullptr;  // the cache block the last cached level came from
    std::int64_t blockFirst = 0, blockEnd = 0;
    const auto cachedLevel = [&](const TableRun& run, std::size_t r, std::int64_t k) {
        if (run.rule != TableLevelRule::Log) return run.Level(run.X(k));
        const std::int64_t index = t.FirstIndex(r) + k;
        if (index < blockFirst || index >= blockEnd) block = t.CachedBlock(index, blockFirst, blockEnd);
        return block[index - blockFirst];
    };

    // The walk's run: the first whose last x is not below the argument. A block that starts below
    // it (a new evaluation) walks from the first run again.
    std::size_t r = tableRun_;
    if (r >= runs.size() || (r > 0 && runs[r - 1].LastX() >= at[begin])) r = 0;
    // The upper point of the last segment: step kHi of run rHi (none yet while kHi is negative),
    // its x and, when haveYHi, its level.
    std::size_t rHi = 0;
    std::int64_t kHi = -1;
    double xHi = 0, yHi = 0;
    bool haveYHi = false;
    std::size_t i = begin;
    while (i < end) {
        // A jump to the argument's segment. hi: the first point from index 1 on whose x is not
        // below the argument; lo just before it. x is at most the table's last x, so the walk
        // stops inside the table.
        const double a = at[i];
        while (runs[r].LastX() < a) ++r;
        const std::size_t rPrevious = rHi;
        const std::int64_t kPrevious = kHi;
        rHi = r;
        kHi = runs[r].LowerK(a);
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
        const double xLo = runs[rLo].X(kLo);
        const double yLo = haveYHi && rLo == rPrevious && kLo == kPrevious ? yHi : runs[rLo].Level(xLo);
        xHi = runs[rHi].X(kHi);
        const double span = xHi - xLo;
        if (span == 0) {  // a vertical step at the table's first x
            values[i++] = yLo;
            haveYHi = false;
            continue;
        }
        yHi = runs[rHi].Level(xHi);
        haveYHi = true;
        const double slope = (yHi - yLo) / span;
        // The following arguments up to the segment's end have the same bisection result.
        do {
            values[i] = yLo + slope * (at[i] - xLo);
            ++i;
        } while (i < end && at[i] <= xHi);

        // Then on from point to point of the run while the arguments follow (close arguments).
        const TableRun& run = runs[rHi];
        while (i < end) {
            const std::int64_t k = kHi + 1;
            if (k >= run.count) break;
            const double x = run.X(k);
            if (x < at[i]) break;
            const double y = cachedLevel(run, rHi, k);
            const double s = (y - yHi) / (x - xHi);
            do {
                values[i] = yHi + s * (at[i] - xHi);
                ++i;
            } while (i < end && at[i] <= x);
            kHi = k;
            xHi = x;
            yHi = y;
        }
    }
    tableRun_ = r;
}

}  // namespace quorvel
