#pragma once

// The correction of raw levels with the cable, LISN, amplifier, antenna and current-probe tables,
// as the peak evaluation and the re-measurement apply it. Frequencies in kHz, levels in dB.

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/chart/chart_series.h"

namespace quorvel {

class ChartModel;

// The current-to-field term of a current probe of length `lengthM` at `distanceM`: far field
// 20*log10(60*pi / d) when 2L exceeds the wavelength, else 20*log10(f * 4*pi*1e-4 * L / d).
// 0 for a non-positive input or a logarithm that fails.
double CurrentToFieldTerm(qint64 khz, double lengthM, double distanceM);

// The correction sum at khz rounded half away from zero to whole kHz:
// -cable - LISN + antenna - amplifier + CurrentToFieldTerm; a table that does not cover the
// frequency gives 0.
double CorrectionAt(const ChartModel& chart, double khz, double i2eLength, double i2eDistance);

// SeriesValueAt for ascending arguments: a forward-only walk that gives the bisection's values
// (the first point at a vertical step, Y[lo] for equal neighbours) in one pass over the series.
class SeriesCursor {
  public:
    explicit SeriesCursor(const ChartSeries& series) : series_(series) {}
    // x must not be smaller than the previous call's. Always inline: the evaluation calls it for
    // every raw point and table, and the call itself was a good part of the evaluation's time.
    Q_ALWAYS_INLINE double ValueAt(qint64 x, int& inRange) {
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
        const std::size_t hi = next_ > 1 ? next_ : 1;
        if (xs.size() == 1) return ys[0];
        const std::size_t lo = hi - 1;
        const double span = xs[hi] - xs[lo];
        if (span == 0) return ys[lo];
        // The quotient is the same for every argument between two table points: computed once.
        if (hi != slopeHi_ || series_.DataRevision() != slopeRevision_) {
            slope_ = (ys[hi] - ys[lo]) / span;
            slopeHi_ = hi;
            slopeRevision_ = series_.DataRevision();
        }
        return ys[lo] + slope_ * (at - xs[lo]);
    }
    Q_ALWAYS_INLINE double ValueAt(qint64 x) {
        int inRange = 0;
        return ValueAt(x, inRange);
    }

  private:
    const ChartSeries& series_;
    std::size_t next_ = 0;             // the first index whose x is not below the last argument
    std::size_t slopeHi_ = 0;          // the segment whose quotient slope_ holds (0: none yet)
    std::uint64_t slopeRevision_ = 0;  // and the table's revision it was computed on
    double slope_ = 0;
};

}  // namespace quorvel
