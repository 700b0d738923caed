// Stepping of trace points from start to stop and their merge into the series (max hold).
#include <cmath>

#include "instruments/trace_readers.h"
#include "platform/chart/chart_series.h"

namespace quorvel {

TraceStepping TraceStep(qint64 startHz, qint64 stopHz, int points, int valueCount) {
    TraceStepping stepping;
    stepping.startKhz = static_cast<double>(startHz) / 1000.0;
    // The analyzer's point count gives the step; without a usable count the reply's own values
    // are spread over the segment, and a lone point needs no step.
    const int n = points > 1 ? points : valueCount;
    if (n > 1) stepping.stepKhz = static_cast<double>(stopHz - startHz) / 1000.0 / static_cast<double>(n - 1);
    return stepping;
}

int WriteTracePoints(ChartSeries& series, const QColor& colour, TraceStepping stepping,
                     std::span<const double> levels, bool maxHold, std::vector<double>* finalLevels) {
    if (finalLevels) {
        finalLevels->clear();
        finalLevels->reserve(levels.size());
    }
    // x is accumulated point by point, the same way on every sweep, so a later sweep of the
    // segment meets exactly the x values of the earlier one.
    double x = stepping.startKhz;
    int written = 0;
    for (const double value : levels) {
        double level = value;
        const int index = series.IndexOfX(x);
        if (index >= 0) {
            if (maxHold) {
                const double stored = series.YValue(index);
                // A missing level never wins; a stored gap takes any level.
                if (std::isnan(level) || (!std::isnan(stored) && stored > level)) level = stored;
            }
            series.SetYValue(index, level);
        } else {
            series.AddXY(x, level, colour);
        }
        ++written;
        if (finalLevels) finalLevels->push_back(level);
        x += stepping.stepKhz;
    }
    return written;
}

}  // namespace quorvel
