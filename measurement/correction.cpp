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

}  // namespace quorvel
