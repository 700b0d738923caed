/*
 * Paints the user's marks over the main chart through an OverlayCanvas, so the strokes can be
 * checked without a screen. PixelMapping turns kHz and dBuV into pixels, and every drawing helper
 * goes through it. The line, mark and marker-symbol helpers skip any frequency outside the plot's
 * horizontal span. DrawBeforeSeries and DrawAfterSeries read one OverlayScene and its ChartMarks,
 * and must be called around the series drawing. The first lays peaks, axis edge labels, harmonic
 * and delta lines and markers beneath the traces. The second repeats markers, peaks and re-measure
 * marks on top when the marks' front flags ask for it.
 */
#include "results/chart_overlay.h"

#include <algorithm>
#include <cmath>

#include "core/utils_waits.h"

namespace quorvel {

int MarkerTable::Count() const {
    // Clamping on read keeps a count written straight into the field within 0 .. kMaxMarkers, so
    // loops over entries 1 .. Count() stay inside the array.
    return std::clamp(count, 0, kMaxMarkers);
}

void MarkerTable::SetCount(int n) {
    // Out-of-range counts are clamped: 60 becomes 50 and -3 becomes 0. The entries themselves are
    // left in place.
    count = std::clamp(n, 0, kMaxMarkers);
}

void ClearAllMarks(ChartMarks& marks) {
    marks.Set1Markers.SetCount(0);
    marks.Set2Markers.SetCount(0);
    // Slots run 1 .. kChartLabelSlots, and slot 0 is not touched. MarkerAMarks, MarkerBMarks and
    // the delta-marker numbers are not changed here.
    for (int n = 1; n <= kChartLabelSlots; ++n) {
        ChartLabelSlot& slot = marks.ChartLabelSlots[size_t(n)];
        slot = ChartLabelSlot{};
        slot.Float = -1;
    }
    marks.HarmonicMarks.clear();
}

double PixelMapping::Px(double khz) const {
    // On a log axis the position is the fraction log(v/xMin)/log(xMax/xMin). With xMin 10, xMax
    // 1000 and 100 kHz that is 0.5, mid-plot. The frequency and xMin are floored at 1e-12 so that
    // zero or a negative value does not reach log.
    if (logX) {
        const double lo = std::max(xMin, 1e-12);
        const double v = std::max(khz, 1e-12);
        return plot.left() + plot.width() * std::log(v / lo) / std::log(xMax / lo);
    }
    // With xMin 0 and xMax 200, 50 kHz lands a quarter of the width from the left.
    return plot.left() + plot.width() * (khz - xMin) / (xMax - xMin);
}

double PixelMapping::Py(double level) const {
    // Pixel y grows downward, so yMin maps to the plot's bottom and yMax to its top.
    return plot.bottom() - plot.height() * (level - yMin) / (yMax - yMin);
}

bool PixelMapping::InView(double khz) const {
    const double px = Px(khz);
    // The test is strict on both sides, so a frequency exactly on the plot's edge counts as out of
    // view.
    return px > plot.left() && px < plot.right();
}

QRect ClampLabelBox(QRect box, QSize chart, QSize text) {
    int left = box.left();
    int top = box.top();
    // An edge that is too near or past the chart is pushed back by a fixed 50 px, not to the edge
    // itself. A left of 10 becomes 50; a left beyond an 800 px chart becomes 750. The size comes
    // from the text plus 10 px across and 4 px down, not from the old box.
    if (left < 20) left = 50;
    if (left > chart.width()) left = chart.width() - 50;
    if (top < 20) top = 50;
    if (top > chart.height() - 20) top = chart.height() - 50;
    return QRect(left, top, text.width() + 10, text.height() + 4);
}

QPoint DeltaBoxPlace(const QRectF& plot, int boxWidth, int traceLabelHeight) {
    // With plot left 40, width 600 and a 120 px box, x is 640 - 120 - 10 = 510.
    return QPoint(int(plot.left() + plot.width()) - boxWidth - 10, int(plot.top()) + traceLabelHeight);
}

int SegmentMarkLevel(double leftMin, double leftMax) {
    // With leftMin -20 and leftMax 80 this is -20 + 100/100*1.6 = -18.4, rounded to -18.
    return RoundHalfAway(leftMin + (leftMax - leftMin) / 100 * 1.6);
}

QString HarmonicLineLabel(int n, bool positiveMode) {
    return QLatin1String(positiveMode ? "  *" : "  \\") + QString::number(n);
}

bool MarkEntryFrequency(const QString& entry, QString& name, double& khz) {
    // Only the first "=" splits. Without "=" the outputs are untouched. When the rest is not a
    // number, khz is 0 and false comes back.
    const int at = entry.indexOf(QLatin1Char('='));
    if (at < 0) return false;
    bool ok = false;
    khz = entry.mid(at + 1).trimmed().toDouble(&ok);
    name = entry.left(at);
    return ok;
}

void DrawPeakCrosshair(OverlayCanvas& c, const PixelMapping& m, const QColor& colour, double khz,
                       double level) {
    // The dashed lines span the full height and width through the point. There is no view test
    // here, so the point may lie outside the plot.
    const double px = m.Px(khz);
    const double py = m.Py(level);
    c.Line({px, m.plot.top()}, {px, m.plot.bottom()}, colour, Qt::DashLine, 1);
    c.Line({m.plot.left(), py}, {m.plot.right(), py}, colour, Qt::DashLine, 1);
}

void DrawFreqLine(OverlayCanvas& c, const PixelMapping& m, const QColor& colour, const QString& label,
                  double khz, double row) {
    if (!m.InView(khz)) return;
    const double px = m.Px(khz);
    c.Line({px, m.plot.top()}, {px, m.plot.bottom()}, colour, Qt::DashLine, 1);
    // A row of -1 puts the label at the plot's top. Any other row is rounded and used as a pixel
    // y; harmonic lines pass 350.
    const double y = row == -1 ? m.plot.top() : double(RoundHalfAway(row));
    c.Text({px, y}, label, colour, 8);
}

void DrawFreqMark(OverlayCanvas& c, const PixelMapping& m, const QString& label, const QColor& colour,
                  Qt::PenStyle style, double khz, double level) {
    if (!m.InView(khz)) return;
    const double px = m.Px(khz);
    c.Line({px, m.plot.top()}, {px, m.plot.bottom()}, colour, style, 1);
    // Levels -1 and -2 are flags: the label goes at the top, or 12 px further left for -2. Any
    // other value is a dBuV level, marked with a 3 px circle and no label.
    if (level == -1)
        c.Text({px, m.plot.top()}, label, colour, 8);
    else if (level == -2)
        c.Text({px - 12, m.plot.top()}, label, colour, 8);
    else
        c.Circle({px, m.Py(level)}, 3, colour, 1, QColor());
}

void DrawMarkerSymbol(OverlayCanvas& c, const PixelMapping& m, const QColor& colour, const QString& label,
                      double khz, double level) {
    if (!m.InView(khz)) return;
    const double px = m.Px(khz);
    const double py = m.Py(level);
    // A downward triangle with its tip on the point, 6 px in half-width and height, closed by
    // repeating the tip. The label sits 20 px above the tip.
    c.Polygon({{px, py}, {px - 6, py - 6}, {px + 6, py - 6}, {px, py}}, colour, Qt::DashLine, 2);
    c.Text({px, py - 20}, label, colour, 10);
}

void DrawPeakMark(OverlayCanvas& c, const PixelMapping& m, int n, const QColor& colour, const QColor& back,
                  bool showNumber, double khz, double level) {
    const double px = m.Px(khz);
    const double py = m.Py(level);
    c.Circle({px, py}, 3, colour, 2, back);
    if (showNumber) c.Text({px, py - 15}, QString::number(n), colour, 10);
}

void DrawRemeasureMark(OverlayCanvas& c, const PixelMapping& m, const QColor& colour, const QColor&,
                       double khz, double level) {
    const double px = m.Px(khz);
    const double py = m.Py(level);
    // Two 6 px diagonals crossing at the point form an X.
    c.Line({px - 3, py + 3}, {px + 3, py - 3}, colour, Qt::SolidLine, 2);
    c.Line({px + 3, py + 3}, {px - 3, py - 3}, colour, Qt::SolidLine, 2);
}

void DrawAxisEdgeLabels(OverlayCanvas& c, const OverlayScene& s) {
    // Without tick positions there is nothing to measure the edge gaps against.
    if (s.bottomTicks.empty()) return;
    const PixelMapping& m = s.map;
    const double minPx = m.Px(m.xMin);
    const double maxPx = m.Px(m.xMax);
    // Our ticker lists its labels upward on either axis type.
    const double leftGap = m.Px(s.bottomTicks.front()) - minPx;
    const double rightGap = maxPx - m.Px(s.bottomTicks.back());
    // An end label is drawn only when the nearest tick is more than 70 px from that end and the
    // end's box is ticked, so it keeps clear of the tick labels. It sits 7 px below the axis line.
    if (leftGap > 70 && s.leftEdgeTicked)
        c.CentredText({minPx, double(s.axisLinePy + 7)}, s.minText, Qt::black, 8);
    if (rightGap > 70 && s.rightEdgeTicked)
        c.CentredText({maxPx, double(s.axisLinePy + 7)}, s.maxText, Qt::black, 8);
}

namespace {

void DrawMarkers(OverlayCanvas& c, const OverlayScene& s, int set) {
    // Any set number other than 1 reads Set2's table and colour.
    const MarkerTable& table = set == 1 ? s.marks->Set1Markers : s.marks->Set2Markers;
    const QColor colour = set == 1 ? s.chart->Colours().Set1 : s.chart->Colours().Set2;
    for (int i = 1; i <= table.Count(); ++i) {
        const marker& e = table.entries[size_t(i)];
        // Once per ticked unit box; the boxes exclude each other.
        if (s.unitTicked[0]) DrawMarkerSymbol(c, s.map, colour, e.s_dbuV, e.x, e.y);
        if (s.unitTicked[1]) DrawMarkerSymbol(c, s.map, colour, e.s_dbpW, e.x, e.y);
        if (s.unitTicked[2]) DrawMarkerSymbol(c, s.map, colour, e.s_dbm, e.x, e.y);
    }
}

// The mode passes through unchanged: DrawBeforeSeries gives 0, and DrawAfterSeries gives 1 for
// PeaksToFront and 2 for RemeasureToFront.
void DrawPeaksOfShownSets(const OverlayScene& s, PeakNumbers& peaks, int mode) {
    if (s.set1Shown) peaks.DrawPeakNumbers(1, mode);
    if (s.set2Shown) peaks.DrawPeakNumbers(2, mode);
}

}  // namespace

void DrawBeforeSeries(OverlayCanvas& c, const OverlayScene& s, PeakNumbers& peaks) {
    // Later strokes cover earlier ones, so this order sets what lies beneath.
    DrawPeaksOfShownSets(s, peaks, 0);
    DrawAxisEdgeLabels(c, s);
    const QColor cross = s.chart->Colours().Cross;
    for (const QString& entry : s.marks->HarmonicMarks) {
        QString name;
        double khz = 0;
        if (MarkEntryFrequency(entry, name, khz))
            DrawFreqLine(c, s.map, cross, HarmonicLineLabel(name.toInt(), s.marks->HarmonicMode), khz, 350);
    }
    // Delta lines A and B share the cross colour and put their label at the plot's top, after a
    // space.
    for (const QStringList* list : {&s.marks->MarkerAMarks, &s.marks->MarkerBMarks})
        for (const QString& entry : *list) {
            QString name;
            double khz = 0;
            if (MarkEntryFrequency(entry, name, khz))
                DrawFreqLine(c, s.map, cross, QLatin1Char(' ') + name, khz, -1);
        }
    if (s.set1MarkersShown) DrawMarkers(c, s, 1);
    if (s.set2MarkersShown) DrawMarkers(c, s, 2);
}

void DrawAfterSeries(OverlayCanvas& c, const OverlayScene& s, PeakNumbers& peaks) {
    if (s.marks->MarkersToFront) {
        // Only the chosen set's markers are redrawn on top, and only while that set's show box is
        // ticked.
        const bool shown = s.chosenSet == 1 ? s.set1MarkersShown : s.set2MarkersShown;
        if (shown) DrawMarkers(c, s, s.chosenSet);
    }
    if (s.marks->PeaksToFront) DrawPeaksOfShownSets(s, peaks, 1);
    if (s.marks->RemeasureToFront) DrawPeaksOfShownSets(s, peaks, 2);
}

}  // namespace quorvel
