/*
 * Turns the mouse's frequency into the texts of the chart's read-out boxes. InterpolateSeriesY is
 * the common core. ReadOutText picks a series from the fixed ReadOutItems table, and
 * EditorReadOutText uses the Edit series; both put the status character first. FreqReadOutText,
 * ReadOutInRange and SegmentInfoText cover the frequency box, the update range and the segment
 * label.
 */
#include "results/chart_readout.h"

#include <cmath>

#include "core/number_format.h"
#include "core/utils_freq.h"
#include "core/utils_waits.h"
#include "measurement/segment_tables.h"

namespace quorvel {

double InterpolateSeriesY(const ChartSeries& series, QChar& status, double x) {
    status = QLatin1Char('^');
    const int count = series.Count();
    // The bounds test and the bisection below both take the series' x values as ascending.
    if (count == 0 || x < series.XValue(0) || x > series.XValue(count - 1)) {
        status = QLatin1Char('!');
        return 0;
    }
    const int found = series.IndexOfX(x);
    if (found >= 1) return series.YValue(found);
    int lo = 0;
    int hi = count - 1;
    // The bisection keeps XValue(lo) < x <= XValue(hi) until the two are adjacent. For example, x
    // = 15 between (10, -40) and (20, -60) gives -40 + 0.5 * -20 = -50.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (x > series.XValue(mid))
            lo = mid;
        else
            hi = mid;
    }
    // Only a one-point series leaves hi equal to lo here.
    if (hi == lo) return 0;
    const double x0 = series.XValue(lo);
    const double y0 = series.YValue(lo);
    return y0 + (x - x0) / (series.XValue(hi) - x0) * (series.YValue(hi) - y0);
}

const std::array<ReadOutItem, 10>& ReadOutItems() {
    using namespace ChartRole;
    static const std::array<ReadOutItem, 10> items = {{
        {"Set1 Cor", Set1, true, "", &ChartColours::Set1},
        {"Set1 Raw", Raw1, true, "", &ChartColours::Raw1},
        {"Set2 Cor", Set2, true, "", &ChartColours::Set2},
        {"Set2 Raw", Raw2, true, "", &ChartColours::Raw2},
        {"Cable", Cable, false, " dB ", &ChartColours::Cable},
        {"Lisn", Lisn, false, " dB ", &ChartColours::Lisn},
        {"Amp", Amp, false, " dB ", &ChartColours::Amp},
        {"Ant", Ant, false, " dB", &ChartColours::Ant},
        {"Lim1", Lim1, true, "", &ChartColours::Lim1},
        {"Lim2", Lim2, true, "", &ChartColours::Lim2},
    }};
    return items;
}

QString ReadOutText(const ChartModel& chart, const ChartDisplayState& display, int index, double x) {
    if (index < 0 || index >= int(ReadOutItems().size())) return QString();
    const ReadOutItem& item = ReadOutItems()[size_t(index)];
    QChar status;
    const double value = InterpolateSeriesY(chart.Series(item.series), status, x);
    // Level items add the display's unit offset and its unit word: a value of 47 with offset -107
    // shows "^ -60.00" and the unit. Correction items show the plain value with the item's fixed "
    // dB " text.
    if (item.level)
        return QString(status) + QLatin1Char(' ') + FormatFixed(value + display.ChartUnitOffset, 2) +
               QLatin1Char(' ') + display.ChartUnitText;
    return QString(status) + QLatin1Char(' ') + FormatFixed(value, 2) + QLatin1String(item.unit);
}

QString EditorReadOutText(const ChartModel& chart, const ChartDisplayState& display,
                          const QString& editorUnit, double x) {
    QChar status;
    const double value = InterpolateSeriesY(chart.Series(ChartRole::Edit), status, x);
    return QString(status) + QLatin1Char(' ') + FormatFixed(value + display.ChartUnitOffset, 2) +
           QLatin1Char(' ') + editorUnit;
}

QString FreqReadOutText(double khz, bool highResolution) {
    if (highResolution) return FormatFreqKhzRounded(FormatFixed(khz, 3, 15, QLatin1Char('.')));
    return FormatFreqKhzInt(FormatFixed(khz, 0, 15, QLatin1Char('.')));
}

bool ReadOutInRange(const ChartAxis& bottom, double khz) {
    // The lower bound is exclusive, and the upper bound allows 1 kHz past the maximum. With a
    // 30000 kHz maximum, 30001 counts and 30001.5 does not.
    return khz > bottom.Minimum() && khz <= bottom.Maximum() + 1;
}

namespace {

QString SegmentLine(const char* head, const SegTable& table, qint64 hz) {
    SegInfo s;  // fresh: a frequency in no segment shows empty fields
    FindSegmentInfo(table, s, hz);
    const QChar b = QLatin1Char(' ');
    // Fields are joined by single spaces, and each line ends with a carriage return.
    return QLatin1String(head) + s.i + b + s.Det + b + s.BW + b + s.sweep + b + s.PA + b + s.Att + b +
           s.Rt_WIN + b + s.Rt_AQT + b + s.Rt_BW + QLatin1Char('\r');
}

}  // namespace

QString SegmentInfoText(const SegTable& set1, const SegTable& set2, double khz) {
    // The frequency is rounded to whole kHz before the conversion, so 150.6 kHz looks up 151000
    // Hz.
    const qint64 hz = RoundHalfAway64(khz) * 1000;
    return SegmentLine("SET1-", set1, hz) + SegmentLine("SET2-", set2, hz);
}

}  // namespace quorvel
