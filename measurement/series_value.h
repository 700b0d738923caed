#pragma once

// The level of a series at one frequency, as the correction, re-measurement, chart tools,
// immunity and coverage code read it: bisection on the ascending x values and linear
// interpolation between the two neighbours.

#include <QtGlobal>

namespace quorvel {

class ChartSeries;

// The y of `series` at x (the callers' unit, whole kHz for correction tables). inRange is 1 when
// the series has points and its first x <= x <= its last x; otherwise -1 and the result is 0.
// At a vertical step (two points with x equal to the argument) the first of the two counts; a
// one-point series, or two neighbours with the same x, give the lower neighbour's y.
double SeriesValueAt(const ChartSeries& series, int& inRange, qint64 x);
// The same without the flag, for callers that take 0 outside the range.
double SeriesValueAt(const ChartSeries& series, qint64 x);

}  // namespace quorvel
