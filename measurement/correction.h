#pragma once

// The correction of raw levels with the cable, LISN, amplifier, antenna and current-probe tables,
// as the peak evaluation and the re-measurement apply it. Frequencies in kHz, levels in dB.

#include <QtGlobal>

#include <algorithm>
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
    explicit SeriesCursor(const ChartSeries& series) : series_(series) { Load(); }
    // x must not be smaller than the previous call's. Always inline: the evaluation calls it for
    // every raw point and table, and the call itself was a good part of the evaluation's time.
    Q_ALWAYS_INLINE double ValueAt(qint64 x, int& inRange) {
        // A table replaced under the walk (a project loaded while events are pumped) starts it
        // again; otherwise the table's bounds and storage are the ones taken before.
        if (series_.DataRevision() != revision_) Load();
        const double at = static_cast<double>(x);
        inRange = -1;
        if (count_ == 0 || at < first_ || at > last_) return 0;
        if (next_ >= count_ || (next_ > 0 && xs_[next_ - 1] >= at)) next_ = 0;
        while (next_ < count_ && xs_[next_] < at) ++next_;
        inRange = 1;
        if (count_ == 1) return ys_[0];
        // The bisection ends with hi at the first index from 1 on whose x is not below the argument.
        const std::size_t hi = next_ > 1 ? next_ : 1;
        const std::size_t lo = hi - 1;
        // The quotient is the same for every argument between two table points: computed once.
        if (hi != slopeHi_) {
            const double span = xs_[hi] - xs_[lo];
            if (span == 0) return ys_[lo];
            slope_ = (ys_[hi] - ys_[lo]) / span;
            slopeHi_ = hi;
        }
        return ys_[lo] + slope_ * (at - xs_[lo]);
    }
    Q_ALWAYS_INLINE double ValueAt(qint64 x) {
        int inRange = 0;
        return ValueAt(x, inRange);
    }

  private:
    void Load() {
        const std::vector<double>& xs = series_.XValues();
        const std::vector<double>& ys = series_.YValues();
        xs_ = xs.data();
        ys_ = ys.data();
        count_ = std::min(xs.size(), ys.size());
        first_ = count_ > 0 ? xs.front() : 0;
        last_ = count_ > 0 ? xs[count_ - 1] : 0;
        revision_ = series_.DataRevision();
        next_ = 0;
        slopeHi_ = 0;
    }

    const ChartSeries& series_;
    const double* xs_ = nullptr;  // the table as Load took it (valid while its revision holds)
    const double* ys_ = nullptr;
    std::size_t count_ = 0;
    double first_ = 0, last_ = 0;
    std::uint64_t revision_ = 0;
    std::size_t next_ = 0;     // the first index whose x is not below the last argument
    std::size_t slopeHi_ = 0;  // the segment whose quotient slope_ holds (0: none yet)
    double slope_ = 0;
};

}  // namespace quorvel
