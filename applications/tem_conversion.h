#pragma once

// EN 61000-4-20: three orthogonal TEM-cell port readings turned into the highest field strength
// the equipment would give above a reflecting ground plane at a given distance, for one point or
// for the reference traces of a set on the main chart.

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel {

class ChartSeries;

// The cell and site geometry, in metres, and the cell's TemFactor.
struct TemGeometry {
    double h1 = 1;    // EUT height above ground
    double h2 = 1;    // antenna height above ground
    double d = 3;     // distance EUT - antenna
    double s = 0.20;  // septum height
    double k = 1;     // TemFactor
};

// The split form's two results, in dBuV/m.
struct TemSplitField {
    double horizontal = 0;
    double vertical = 0;
};

struct TemSplitAxes {};
inline constexpr TemSplitAxes kTemSplit{};

// f in kHz, the readings in dBuV; the result in dBuV/m. Nothing when the geometry or the readings
// make the field infinite or undefined (septum height or TemFactor 0, the EUT on the antenna).
std::optional<double> TemToOatsField(double fKhz, double x, double y, double z, const TemGeometry& g);
// The two-axis form: the same without the z reading.
std::optional<double> TemToOatsField(double fKhz, double x, double y, const TemGeometry& g);
// Horizontal and vertical polarisation apart instead of their maximum.
std::optional<TemSplitField> TemToOatsField(TemSplitAxes, double fKhz, double x, double y, double z,
                                            const TemGeometry& g);

// The geometry from the window's texts ("." is the only decimal mark); nothing when any is no number.
struct TemGeometryTexts {
    QString h1, h2, d, s, k;
};
std::optional<TemGeometry> ParseTemGeometry(const TemGeometryTexts& texts);
// One reading or frequency text, "." only.
std::optional<double> ParseTemNumber(const QString& text);

// Where a trace conversion writes, and in which colour.
struct TemOutput {
    ChartSeries* series = nullptr;
    QColor colour;
};

// The geometry as the window holds it now; read again for every point.
using TemGeometryReader = std::function<std::optional<TemGeometry>()>;

// Point by point over the shortest of the traces (x values in kHz, y in dBuV), reporting to the
// main message panel. Stops before touching the output when a trace is empty; stops at the first
// point whose x values differ or whose geometry is no number (the points before it stay).
void ConvertTemTraces(const ChartSeries& x, const ChartSeries& y, const ChartSeries& z, TemOutput out,
                      const TemGeometryReader& geometry);
void ConvertTemTraces(const ChartSeries& x, const ChartSeries& y, TemOutput out,
                      const TemGeometryReader& geometry);
void ConvertTemTraces(TemSplitAxes, const ChartSeries& x, const ChartSeries& y, const ChartSeries& z,
                      TemOutput horizontal, TemOutput vertical, const TemGeometryReader& geometry);

}  // namespace quorvel
