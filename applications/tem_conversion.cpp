/*
 * Turns TEM-cell port readings into a field strength above a ground plane. PortPower turns each
 * dBuV reading into a power, and Factors derives four values from the summed power and the
 * geometry: the current, the cell's e0, and the horizontal and vertical ground-plane factors.
 * Field then turns one of those factors into dBuV/m. The public TemToOatsField forms differ only
 * in how many readings they sum and in whether they keep the larger factor or report both.
 * ConvertTemTraces runs one form per point through ConvertPoints, which checks the traces, clears
 * the outputs and reports start, faults and end on the message panel.
 */
#include "applications/tem_conversion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "platform/chart/chart_series.h"

namespace quorvel {

namespace {

// Used twice: in the phase between the two paths and in the field's denominator.
constexpr double kLightSpeed = 2.99e8;  // m/s, the value this conversion has always used
constexpr double kFreeSpaceImpedance = 376.73;
constexpr double kCellImpedance = 50;

// The two ground-plane factors and what the field needs besides them.
struct TemFactors {
    double gH = 0;
    double gV = 0;
    double current = 0;  // I, from the summed port power
    double e0 = 0;
    double hz = 0;
};

// r1 is the direct path, built from d and the height difference; r2 is the path via the ground,
// built from d and the summed heights. With the defaults (h1 = h2 = 1, d = 3), r1 = 3 and r2 =
// sqrt(13) ≈ 3.61, so at 100000 kHz phi ≈ 0.61 · 1e8 · 2π / 2.99e8 ≈ 1.27 rad.
TemFactors Factors(double fKhz, double power, const TemGeometry& g) {
    TemFactors t;
    // I = sqrt(P / 50), with P the summed power from PortPower.
    t.current = std::sqrt(power) / std::sqrt(kCellImpedance);
    // A septum height of 0 makes e0 infinite and a TemFactor of 0 makes it 0; either way Field's
    // logarithm ends up non-finite.
    t.e0 = g.k * std::sqrt(kCellImpedance) / g.s;
    const double r1 = std::sqrt(g.d * g.d + (g.h2 - g.h1) * (g.h2 - g.h1));
    const double r2 = std::sqrt(g.d * g.d + (g.h2 + g.h1) * (g.h2 + g.h1));
    // The field formula works in Hz, while the callers pass kHz.
    t.hz = fKhz * 1000;
    const double phi = (r2 - r1) * t.hz * 2 * std::numbers::pi / kLightSpeed;
    const double c = std::cos(phi);
    // The two path terms combined by the law of cosines over the phase phi; r1 = 0 (the EUT on the
    // antenna) divides by zero here.
    t.gH = std::sqrt(r1 * r1 + r2 * r2 - 2 * r1 * r2 * c) / (r1 * r2);
    const double r13 = r1 * r1 * r1;
    const double r23 = r2 * r2 * r2;
    // The same combination on the cubed distances, with the sign of the cosine term reversed and
    // scaled by d².
    t.gV = std::sqrt(r13 * r13 + r23 * r23 + 2 * r13 * r23 * c) * g.d * g.d / (r13 * r23);
    return t;
}

// dBuV/m, or nothing when the logarithm has no finite value.
std::optional<double> Field(const TemFactors& t, double factor) {
    // Adding 120 turns 20·log10 of V/m into dBuV/m; an argument of 0, an infinite one or NaN
    // leaves e non-finite.
    const double e =
        20 * std::log10(t.current * factor * kFreeSpaceImpedance * t.hz / (t.e0 * kLightSpeed)) + 120;
    if (!std::isfinite(e)) return std::nullopt;
    return e;
}

double PortPower(double reading) {
    // A dBuV reading as a power of ten: 120 dBuV gives 1 and 100 dBuV gives 0.01. The forms add
    // these values, never the dB readings.
    return std::pow(10.0, (reading - 120) / 10);
}

// On a tie gV is taken, which gives the same value as gH.
std::optional<double> LargerFactorField(double fKhz, double power, const TemGeometry& g) {
    const TemFactors t = Factors(fKhz, power, g);
    return Field(t, t.gV >= t.gH ? t.gV : t.gH);
}

struct ConversionTexts {
    QString start;
    QString end;
};

// The common loop of the three forms. `compute` gets the x value and the readings of one index
// and writes its point(s); false means the field had no value there.
template <class Compute>
void ConvertPoints(const std::vector<const ChartSeries*>& traces, const std::vector<TemOutput>& outputs,
                   const ConversionTexts& texts, const TemGeometryReader& geometry, Compute compute) {
    // The start text is shown even when the run then stops for an empty trace.
    AddMessage(kMessageBlack, texts.start);
    bool anyEmpty = false;
    // Every empty trace gets its own message (101 for the first, 102, 103). The return that
    // follows skips both the clearing of the outputs and the end text.
    for (size_t i = 0; i < traces.size(); ++i) {
        if (traces[i]->IsEmpty()) {
            AddMessage(kMessageRed, MessageText(101 + static_cast<int>(i)));
            anyEmpty = true;
        }
    }
    if (anyEmpty) return;
    // Callers pass two or three traces; only the first n indices, n being the shortest count, are
    // converted.
    int n = traces[0]->Count();
    for (const ChartSeries* t : traces) n = std::min(n, t->Count());
    // An output without a series is skipped here and in AddPoint.
    for (const TemOutput& out : outputs)
        if (out.series) out.series->Clear();

    std::vector<double> readings(traces.size());
    for (int i = 0; i < n; ++i) {
        const double x = traces[0]->XValue(i);
        // The x values are compared exactly. A mismatch stops the loop with messages 105 and 106;
        // points already added stay and the end text still follows.
        bool matching = true;
        for (size_t t = 0; t < traces.size(); ++t) {
            if (traces[t]->XValue(i) != x) matching = false;
            readings[t] = traces[t]->YValue(i);
        }
        if (!matching) {
            AddMessage(kMessageRed, MessageText(105));
            AddMessage(kMessageRed, MessageText(106));
            break;
        }
        const std::optional<TemGeometry> g = geometry();
        // A geometry that leaves the field without a value counts as a wrong entry too.
        if (!g || !compute(x, readings, *g)) {
            AddMessage(kMessageRed, MessageText(104));
            break;
        }
    }
    AddMessage(kMessageBlack, texts.end);
}

void AddPoint(const TemOutput& out, double x, double y) {
    if (out.series) out.series->AddXY(x, y, out.colour);
}

}  // namespace

// The three port powers are summed before the field is taken. With 120 dBuV on each port, the
// summed power is 3.
std::optional<double> TemToOatsField(double fKhz, double x, double y, double z, const TemGeometry& g) {
    return LargerFactorField(fKhz, PortPower(x) + PortPower(y) + PortPower(z), g);
}

std::optional<double> TemToOatsField(double fKhz, double x, double y, const TemGeometry& g) {
    return LargerFactorField(fKhz, PortPower(x) + PortPower(y), g);
}

// Both polarisations come from one Factors call; if either has no finite value, neither is
// returned.
std::optional<TemSplitField> TemToOatsField(TemSplitAxes, double fKhz, double x, double y, double z,
                                            const TemGeometry& g) {
    const TemFactors t = Factors(fKhz, PortPower(x) + PortPower(y) + PortPower(z), g);
    const std::optional<double> h = Field(t, t.gH);
    const std::optional<double> v = Field(t, t.gV);
    if (!h || !v) return std::nullopt;
    return TemSplitField{*h, *v};
}

std::optional<double> ParseTemNumber(const QString& text) {
    return ParseFormatReal(text, QLatin1Char('.'));
}

// A single unparseable box gives nothing at all, never a partial geometry.
std::optional<TemGeometry> ParseTemGeometry(const TemGeometryTexts& texts) {
    const auto h1 = ParseTemNumber(texts.h1);
    const auto h2 = ParseTemNumber(texts.h2);
    const auto d = ParseTemNumber(texts.d);
    const auto s = ParseTemNumber(texts.s);
    const auto k = ParseTemNumber(texts.k);
    if (!h1 || !h2 || !d || !s || !k) return std::nullopt;
    return TemGeometry{*h1, *h2, *d, *s, *k};
}

void ConvertTemTraces(const ChartSeries& x, const ChartSeries& y, const ChartSeries& z, TemOutput out,
                      const TemGeometryReader& geometry) {
    // Messages 100 and 107 bracket the run.
    ConvertPoints({&x, &y, &z}, {out}, {MessageText(100), MessageText(107)}, geometry,
                  [&](double f, const std::vector<double>& r, const TemGeometry& g) {
                      const std::optional<double> e = TemToOatsField(f, r[0], r[1], r[2], g);
                      if (e) AddPoint(out, f, *e);
                      return e.has_value();
                  });
}

void ConvertTemTraces(const ChartSeries& x, const ChartSeries& y, TemOutput out,
                      const TemGeometryReader& geometry) {
    // This form has always shown its own fixed texts, whatever the language.
    ConvertPoints({&x, &y}, {out},
                  {QStringLiteral("Info: start of calculating EN61000"),
                   QStringLiteral("Info: end of calculating en61000")},
                  geometry, [&](double f, const std::vector<double>& r, const TemGeometry& g) {
                      const std::optional<double> e = TemToOatsField(f, r[0], r[1], g);
                      if (e) AddPoint(out, f, *e);
                      return e.has_value();
                  });
}

void ConvertTemTraces(TemSplitAxes, const ChartSeries& x, const ChartSeries& y, const ChartSeries& z,
                      TemOutput horizontal, TemOutput vertical, const TemGeometryReader& geometry) {
    // Both outputs are cleared first. A point is written to both or, on failure, to neither.
    ConvertPoints({&x, &y, &z}, {horizontal, vertical}, {MessageText(100), MessageText(107)}, geometry,
                  [&](double f, const std::vector<double>& r, const TemGeometry& g) {
                      const std::optional<TemSplitField> e =
                          TemToOatsField(kTemSplit, f, r[0], r[1], r[2], g);
                      if (!e) return false;
                      AddPoint(horizontal, f, e->horizontal);
                      AddPoint(vertical, f, e->vertical);
                      return true;
                  });
}

}  // namespace quorvel
