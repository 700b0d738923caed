#pragma once

// The correction of raw levels with the cable, LISN, amplifier, antenna and current-probe tables,
// as the peak evaluation and the re-measurement apply it. Frequencies in kHz, levels in dB.

#include <QtGlobal>

#include <cstddef>

namespace quorvel {

class ChartModel;
class ChartSeries;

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
    // x must not be smaller than the previous call's.
    double ValueAt(qint64 x, int& inRange);
    double ValueAt(qint64 x) {
        int inRange = 0;
        return ValueAt(x, inRange);
    }

  private:
    const ChartSeries& series_;
    std::size_t next_ = 0;  // the first index whose x is not below the last argument
};

}  // namespace quorvel
