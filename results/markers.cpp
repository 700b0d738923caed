/*
 * Computes the chart's marker values and texts: building markers and adding them to a set's table,
 * the A/B delta box, harmonic lists, a set's markers copied for the peak display, and the margin
 * lines under both limits. The functions are free and work only on the tables, ChartMarks and
 * ChartModel passed in. Marker tables are read and written from index 1 up to Count().
 */
#include "results/markers.h"

#include <cmath>

#include "core/number_format.h"
#include "core/utils_freq.h"
#include "core/utils_waits.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

namespace {

QString F2(double value) {
    return FormatFixed(value, 2);
}

bool IsPeakDetector(const QString& detector) {
    return detector == QLatin1String("POS") || detector == QLatin1String("QPEAK");
}

// The value a two-decimal text of `value` reads back as.
double TwoDecimals(double value) {
    // Example: 40.004 becomes the text 40.00 and reads back as 40.0. A text that does not parse
    // gives 0.
    return ParsePlainReal(FormatFixed(value, 2, 15, QLatin1Char('.'))).value_or(0);
}

}  // namespace

// When both detectors are peak detectors, set 2's limit wins; when neither is, the value is 0.
double SecondLimitValue(const QString& set1Detector, const QString& set2Detector, double lim1At,
                        double lim2At) {
    double value = 0;
    if (IsPeakDetector(set1Detector)) value = lim1At;
    if (IsPeakDetector(set2Detector)) value = lim2At;
    return value;
}

marker MakeMarker(int set, int n, double x, double level, double limit, double lim2) {
    marker m;
    m.x = x;
    // Only set 1's plotted y is rounded to a whole number half away from zero (40.5 gives 41,
    // -40.5 gives -41); level keeps the exact value.
    m.y = set == 1 ? RoundHalfAway(level) : level;
    m.level = level;
    m.limit = limit;
    m.lim2Value = lim2;
    m.freq = FormatGeneral(x);
    m.lim = F2(limit);
    m.lim2 = F2(lim2);
    m.dBuV = F2(level);
    m.pow = m.dBuV;
    // A limit of 0 counts as no limit, so the gap text stays empty.
    m.gap = limit == 0 ? QString() : F2(limit - level);
    const QString prefix = QString::number(n) + QLatin1Char(' ') + FormatFreqKhz3(m.freq) + QLatin1Char(' ');
    // The three label texts differ only by unit offset: a level of 60 gives 60.00 dBuV, 43.00 dBpW
    // and -46.99 dBm.
    m.s_dbm = prefix + F2(level - 106.9897) + QStringLiteral(" dBm");
    m.s_dbpW = prefix + F2(level - 17) + QStringLiteral(" dBpW");
    m.s_dbuV = prefix + F2(level) + QStringLiteral(" dBuV");
    return m;
}

QString MarkerClickText(int n, double x, double level, double unitOffset, const QString& unitText) {
    return QString::number(n) + QLatin1Char(' ') + FormatFreqKhz3(FormatGeneral(x)) + QLatin1Char(' ') +
           F2(level + unitOffset) + QLatin1Char(' ') + unitText;
}

MarkerAddResult AddMarker(MarkerTable& table, const marker& m) {
    const int n = table.Count() + 1;
    // With kMaxMarkers entries already there, n passes the limit and the table is left unchanged.
    if (n > kMaxMarkers) return MarkerAddResult::Full;
    table.entries[size_t(n)] = m;
    table.SetCount(n);
    return MarkerAddResult::Added;
}

void RemoveLastMarker(MarkerTable& table) {
    // On an empty table this does nothing. Otherwise only the count drops; the last entry's
    // contents stay in place.
    if (table.Count() > 0) table.SetCount(table.Count() - 1);
}

// ---- Delta markers --------------------------------------------------------------------------------

void UpdateDeltaDifferences(ChartMarks& marks) {
    // A frequency of 0 means that marker is not placed, so the frequency difference needs both
    // markers. The level difference is taken in every case.
    marks.MarkerDeltaFreq =
        marks.MarkerAFreq > 0 && marks.MarkerBFreq > 0 ? std::abs(marks.MarkerAFreq - marks.MarkerBFreq) : 0;
    marks.MarkerDeltaLevel = std::abs(marks.MarkerALevel - marks.MarkerBLevel);
}

std::optional<QString> DeltaBoxText(const ChartMarks& marks, const std::array<bool, 3>& unitTicked) {
    struct Unit {
        double offset;
        const char16_t* word;
    };
    // These offsets are added to the dBµV levels. The Δp line is the same for every unit, because
    // the offset cancels.
    static constexpr Unit kUnits[3] = {{0, u" dBµV"}, {-17, u" dBpW"}, {-106.9897, u" dBm"}};
    const auto f6 = [](double khz) { return FormatFreqKhz6(FormatGeneral(khz)); };
    std::optional<QString> text;
    // Each ticked unit overwrites text, so only the last ticked unit's lines are returned. No unit
    // ticked, or neither A nor B placed, gives nullopt.
    for (int i = 0; i < 3; ++i) {
        if (!unitTicked[size_t(i)]) continue;
        const Unit& u = kUnits[i];
        const QString word = QString::fromUtf16(u.word);
        const QString lineA = QStringLiteral("A ") + f6(marks.MarkerAFreq) + QStringLiteral("  ") +
                              F2(marks.MarkerALevel + u.offset) + word;
        const QString lineB = QStringLiteral("B ") + f6(marks.MarkerBFreq) + QStringLiteral("  ") +
                              F2(marks.MarkerBLevel + u.offset) + word;
        const QString lineDelta = QStringLiteral("Δf=") + f6(marks.MarkerDeltaFreq) + QStringLiteral(" Δp=") +
                                  F2(marks.MarkerDeltaLevel) + QStringLiteral(" dB");
        const bool a = marks.MarkerAFreq > 0;
        const bool b = marks.MarkerBFreq > 0;
        if (a && b)
            text = lineA + QLatin1Char('\r') + lineB + QLatin1Char('\r') + lineDelta;
        else if (a)
            text = lineA;
        else if (b)
            text = lineB;
    }
    return text;
}

void ClearDeltaMarkers(ChartMarks& marks) {
    marks.MarkerAMarks.clear();
    marks.MarkerBMarks.clear();
    marks.MarkerAFreq = marks.MarkerBFreq = 0;
    marks.MarkerALevel = marks.MarkerBLevel = 0;
    marks.MarkerDeltaFreq = marks.MarkerDeltaLevel = 0;
}

// ---- Harmonics -------------------------------------------------------------------------------------

QStringList HarmonicEntries(double f, int order, bool multiples) {
    // Example: f = 100 and order 3 give 100, 200 and 300 as multiples, or else 100, 50 and 33.33…;
    // an order below 1 gives an empty list.
    QStringList entries;
    for (int n = 1; n <= order; ++n)
        entries << QString::number(n) + QLatin1Char('=') + FormatGeneral(multiples ? n * f : f / n);
    return entries;
}

// ---- Copy into the peak display ---------------------------------------------------------------------

std::optional<MarkerPeakCopy> BuildMarkerPeakCopy(const MarkerTable& table, int set) {
    // Checked first: either every marker goes in or the display stays as it is.
    for (int n = 1; n <= table.Count(); ++n) {
        const marker& m = table.entries[size_t(n)];
        for (double v : {m.x, m.level, m.limit, m.lim2Value})
            if (!std::isfinite(v)) return std::nullopt;
    }
    MarkerPeakCopy copy;
    const auto p = [](double v) { return FormatFixed(v, 2, 15); };
    for (int n = 1; n <= table.Count(); ++n) {
        const marker& m = table.entries[size_t(n)];
        const QString number = QString::number(n);
        const QString freq = FormatGeneral(m.x);
        const QString level = F2(m.level);
        const QString lim = F2(m.limit);
        const QString gap = m.limit == 0 ? QString() : F2(m.limit - m.level);
        // The label texts were written with "." whatever the separator was.
        copy.peakList << m.s_dbuV + QStringLiteral(" Margin ") + gap + QStringLiteral("dB");
        copy.freqs << freq;
        copy.levels << level;
        // Example: a level of 40.004 and a limit of 50.006 print as 40.00 and 50.01, so the margin
        // is 10.01, matching the printed values, where 50.006-40.004 would print 10.00.
        const double levelRead = TwoDecimals(m.level);
        const double limRead = TwoDecimals(m.limit);
        copy.peakLines << number + QLatin1Char(';') + p(m.x) + QLatin1Char(';') + p(levelRead) +
                              QLatin1Char(';') + p(limRead - levelRead) + QLatin1Char(';') + p(limRead) +
                              QLatin1Char(';') + p(TwoDecimals(m.lim2Value)) + QLatin1Char(';');
        // Set 1's grid shows the frequency with three decimals and '.'; the other set uses the
        // general format.
        const QString freqCell = set == 1 ? FormatFixed(m.x, 3, 15, QLatin1Char('.')) : freq;
        copy.gridRows.push_back({number, QString(), freqCell, level, lim, gap});
    }
    return copy;
}

// ---- Margin lines -----------------------------------------------------------------------------------

void DrawMarginLines(ChartModel& chart, double gap1, double gap2) {
    const struct {
        int limit;
        int margin;
        double gap;
        QColor colour;
    } lines[2] = {{ChartRole::Lim1, ChartRole::Margin1, gap1, chart.Colours().Lim1},
                  {ChartRole::Lim2, ChartRole::Margin2, gap2, chart.Colours().Lim2}};
    for (const auto& l : lines) {
        const ChartSeries& limit = chart.Series(l.limit);
        ChartSeries& margin = chart.Series(l.margin);
        // Each call clears and recolours the margin, so a new gap replaces the old line.
        margin.Clear();
        margin.SetColour(l.colour);
        // A limit drawn from a table gives a margin drawn from it: the same runs, lowered.
        if (const TablePoints* table = limit.Table()) {
            // Lowered may give null, and then the limit's points are copied shifted down by the
            // gap instead; a limit at 60 with a gap of 6 gives a margin at 54.
            if (std::shared_ptr<const TablePoints> lowered = table->Lowered(l.gap)) {
                margin.SetTablePoints(std::move(lowered), l.colour);
                continue;
            }
        }
        std::vector<double> ys = limit.YValues();
        for (double& y : ys) y -= l.gap;
        margin.AddPoints(limit.XValues(), ys, l.colour);
    }
}

}  // namespace quorvel
