#pragma once

// The correction of raw levels with the cable, LISN, amplifier, antenna and current-probe tables,
// as the peak evaluation and the re-measurement apply it. Frequencies in kHz, levels in dB.

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/utils_waits.h"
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

// RoundHalfAway64 for a frequency in kHz, inline for the evaluation's every point: below 2^52 the
// conversion to an integer truncates exactly; NaN and larger magnitudes take the general routine.
inline qint64 RoundHalfAwayKhz(double x) {
    const double a = std::fabs(x);
    if (!(a < 4503599627370496.0)) return RoundHalfAway64(x);
    qint64 t = static_cast<qint64>(a);
    if (a - static_cast<double>(t) >= 0.5) ++t;
    return x < 0 ? -t : t;
}

// SeriesValueAt for ascending arguments: a forward-only walk that gives the bisection's values
// (the first point at a vertical step, Y[lo] for equal neighbours) in one pass over the series.
// A series drawn from a table is walked run by run, the two points around each argument computed
// from their run; where the arguments lie close together a logarithmic table's levels come from
// the table's cache, so a long table costs no more than walking its points would.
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
        if (table_) {
            double value = 0;
            SampleBlock(&at, 1, &value, &inRange);
            return value;
        }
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

    // ValueAt for each of the n ascending arguments at (whole kHz as doubles), into values (and
    // inRange when given). The table is looked at once for the whole block: it must not change
    // while the block is sampled. The walk's state stays in locals, so it is kept in registers
    // over the block, and the arguments outside the table are split off before the walk.
    void SampleBlock(const double* at, std::size_t n, double* values, int* inRange = nullptr) {
        if (series_.DataRevision() != revision_) Load();
        // The table covers [begin, end) of the block: the arguments ascend.
        std::size_t begin = 0, end = n;
        if (count_ == 0) {
            begin = end = n;
        } else {
            while (begin < n && at[begin] < first_) ++begin;
            while (end > begin && at[end - 1] > last_) --end;
        }
        for (std::size_t i = 0; i < begin; ++i) values[i] = 0;
        for (std::size_t i = end; i < n; ++i) values[i] = 0;
        if (inRange) {
            for (std::size_t i = 0; i < begin; ++i) inRange[i] = -1;
            for (std::size_t i = begin; i < end; ++i) inRange[i] = 1;
            for (std::size_t i = end; i < n; ++i) inRange[i] = -1;
        }
        if (begin == end) return;
        if (table_) {
            SampleTableBlock(at, begin, end, values);
            return;
        }
        const double* const xs = xs_;
        const double* const ys = ys_;
        const std::size_t count = count_;
        if (count_ == 1) {
            for (std::size_t i = begin; i < end; ++i) values[i] = ys[0];
            return;
        }
        std::size_t next = next_;
        // A block that starts below the walk (a new evaluation) walks from the start again; inside
        // the block the arguments ascend.
        if (next >= count || (next > 0 && xs[next - 1] >= at[begin])) next = 0;
        std::size_t i = begin;
        while (i < end) {
            // x is at most the last table x, so the walk stops inside the table.
            while (xs[next] < at[i]) ++next;
            const std::size_t hi = next > 1 ? next : 1;
            const std::size_t lo = hi - 1;
            const double xLo = xs[lo], xHi = xs[hi], yLo = ys[lo];
            const double span = xHi - xLo;
            if (span == 0) {  // a vertical step at the table's first x
                values[i++] = yLo;
                continue;
            }
            const double slope = (ys[hi] - yLo) / span;
            // The following arguments up to the segment's end have the same bisection result.
            do {
                values[i] = yLo + slope * (at[i] - xLo);
                ++i;
            } while (i < end && at[i] <= xHi);
        }
        next_ = next;
    }

  private:
    void Load() {
        revision_ = series_.DataRevision();
        next_ = 0;
        slopeHi_ = 0;
        tableRun_ = 0;
        table_ = series_.Table();
        if (table_) {
            xs_ = ys_ = nullptr;
            count_ = static_cast<std::size_t>(table_->Count());
            first_ = table_->X(0);
            last_ = table_->X(table_->Count() - 1);
            return;
        }
        const std::vector<double>& xs = series_.XValues();
        const std::vector<double>& ys = series_.YValues();
        xs_ = xs.data();
        ys_ = ys.data();
        count_ = std::min(xs.size(), ys.size());
        first_ = count_ > 0 ? xs.front() : 0;
        last_ = count_ > 0 ? xs[count_ - 1] : 0;
    }
    // The covered arguments [begin, end) of a block over a table's runs.
    void SampleTableBlock(const double* at, std::size_t begin, std::size_t end, double* values);

    const ChartSeries& series_;
    const TablePoints* table_ = nullptr;  // the series' table as Load took it, or nullptr
    std::size_t tableRun_ = 0;            // the run the table walk is in
    const double* xs_ = nullptr;          // the table as Load took it (valid while its revision holds)
    const double* ys_ = nullptr;
    std::size_t count_ = 0;
    double first_ = 0, last_ = 0;
    std::uint64_t revision_ = 0;
    std::size_t next_ = 0;     // the first index whose x is not below the last argument
    std::size_t slopeHi_ = 0;  // the segment whose quotient slope_ holds (0: none yet)
    double slope_ = 0;
};

}  // namespace quorvel
