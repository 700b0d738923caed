/*
 * Checks the overlay's drawing routines without a widget: a canvas that writes each stroke as a
 * line of text takes the place of painting, and each test compares that log with the strokes
 * expected. Every drawing test maps 0..1000 kHz and 0..100 dBuV linearly onto a plot from (100,
 * 50) to (1100, 450). The pass test also gives the passes a peak recorder that writes into the
 * same log, so the order of peak callbacks among the strokes is checked too. Geometry helpers are
 * checked by their returned values.
 */
#include <gtest/gtest.h>

#include "results/chart_overlay.h"
#include "tests/common/qstring_printer.h"

namespace quorvel {
namespace {

// Writes every stroke as one line of text.
class RecordingCanvas : public OverlayCanvas {
  public:
    // The colour is not logged, so the expectations check only position, dash style and width.
    void Line(QPointF a, QPointF b, const QColor&, Qt::PenStyle style, int width) override {
        log << QString("line %1,%2-%3,%4 %5 %6")
                   .arg(a.x())
                   .arg(a.y())
                   .arg(b.x())
                   .arg(b.y())
                   .arg(style == Qt::DashLine ? "dash" : "solid")
                   .arg(width);
    }
    // "filled" is logged only when the fill colour is valid; the outline colour and width are not
    // logged.
    void Circle(QPointF c, double r, const QColor&, int, const QColor& fill) override {
        log << QString("circle %1,%2 r%3%4")
                   .arg(c.x())
                   .arg(c.y())
                   .arg(r)
                   .arg(fill.isValid() ? " filled" : "");
    }
    // Only the first point is logged, so a marker triangle is known by its first vertex, which for
    // the marker at 300 kHz, 50 dBuV is (400, 250).
    void Polygon(const std::vector<QPointF>& points, const QColor&, Qt::PenStyle, int) override {
        log << QString("triangle %1,%2").arg(points[0].x()).arg(points[0].y());
    }
    void Text(QPointF at, const QString& text, const QColor&, int size) override {
        log << QString("text %1,%2 [%3] %4").arg(at.x()).arg(at.y()).arg(text).arg(size);
    }
    QStringList log;
};

struct RecordingPeaks : PeakNumbers {
    void DrawPeakNumbers(int set, int mode) override {
        log << QString("peaks %1 mode %2").arg(set).arg(mode);
    }
    // Refers to the canvas's log, which each test declares first so it outlives this recorder, and
    // peak calls and strokes share one sequence.
    QStringList& log;
    explicit RecordingPeaks(QStringList& l) : log(l) {}
};

// Plot 100..1100 px wide and 50..450 px high; 0..1000 kHz linear, 0..100 dBuV.
PixelMapping Map() {
    // With these bounds x px = 100 + kHz and y px = 450 − 4 × dBuV, so 500 kHz at 50 dBuV maps to
    // (600, 250), as the expected logs show.
    PixelMapping m;
    m.plot = QRectF(100, 50, 1000, 400);
    m.xMin = 0;
    m.xMax = 1000;
    m.yMin = 0;
    m.yMax = 100;
    return m;
}

TEST(ChartOverlayTest, GeometryOfLabelsDeltaBoxAndSegmentMarks) {
    struct Clamp {
        QRect box;
        QRect result;
    } clamps[] = {{QRect(5, 100, 1, 1), QRect(50, 100, 40, 24)},
                  {QRect(900, 100, 1, 1), QRect(750, 100, 40, 24)},
                  {QRect(100, 10, 1, 1), QRect(100, 50, 40, 24)},
                  {QRect(100, 590, 1, 1), QRect(100, 550, 40, 24)},
                  {QRect(100, 100, 1, 1), QRect(100, 100, 40, 24)}};
    // Each result is 10 px wider and 4 px higher than the 30 × 20 label, its corner held between
    // 50 and the window size less 50: x 900 in 800 px gives 750, and y 590 in 600 px gives 550.
    for (const Clamp& c : clamps) EXPECT_EQ(ClampLabelBox(c.box, QSize(800, 600), QSize(30, 20)), c.result);
    // 610 = 40 + 700 − 120 − 10 and 53 = 38 + 15.
    EXPECT_EQ(DeltaBoxPlace(QRectF(40, 38, 700, 400), 120, 15), QPoint(610, 53));
    EXPECT_EQ(SegmentMarkLevel(0, 100), 2);  // 1.6 rounded
    // −20 + 0.016 × 140 = −17.76, rounded to −18: the minimum plus 1.6% of the span, as in the
    // case above.
    EXPECT_EQ(SegmentMarkLevel(-20, 120), -18);
    EXPECT_EQ(HarmonicLineLabel(3, false), "  \\3");
    EXPECT_EQ(HarmonicLineLabel(3, true), "  *3");
}

// The calls before the first check lie on or beyond the plot's edges and leave the log empty;
// after it, a negative level draws no circle, while level 50 adds a 3 px circle at (600, 250).
TEST(ChartOverlayTest, LinesAndMarkersOutsideTheViewDrawNothing) {
    RecordingCanvas c;
    const PixelMapping m = Map();
    DrawFreqLine(c, m, Qt::blue, " A", 0, -1);  // on the left edge: not strictly inside
    DrawFreqLine(c, m, Qt::blue, " A", 1200, -1);
    DrawMarkerSymbol(c, m, Qt::green, "m", -5, 50);
    DrawFreqMark(c, m, "<", Qt::red, Qt::DashLine, 1000, -1);
    EXPECT_TRUE(c.log.isEmpty());
    DrawFreqMark(c, m, ">", Qt::red, Qt::DashLine, 500, -2);
    DrawFreqMark(c, m, "", Qt::red, Qt::SolidLine, 500, 50);
    DrawPeakCrosshair(c, m, Qt::blue, 500, 50);
    EXPECT_EQ(c.log, QStringList({"line 600,50-600,450 dash 1", "text 588,50 [>] 8",
                                  "line 600,50-600,450 solid 1", "circle 600,250 r3",
                                  "line 600,50-600,450 dash 1", "line 100,250-1100,250 dash 1"}));
}

// With set2Shown false and no front flag set, the first pass calls the peaks only for set 1 in
// mode 0, and the set 2 marker at 2000 kHz draws nothing.
TEST(ChartOverlayTest, ThePassesDrawInTheirOrder) {
    ChartModel chart;
    ChartMarks marks;
    marks.HarmonicMarks << "3=450";
    marks.HarmonicMode = false;  // fractions
    marks.MarkerAMarks << "A=200";
    marks.Set1Markers.SetCount(1);
    marker& m1 = marks.Set1Markers.entries[1];
    m1.x = 300;
    m1.y = 50;
    m1.s_dbuV = "m1 dBuV";
    m1.s_dbm = "m1 dBm";
    m1.s_dbpW = "m1 dBpW";
    marks.Set2Markers.SetCount(1);
    marker& out = marks.Set2Markers.entries[1];  // outside the view
    out.x = 2000;
    out.y = 50;
    out.s_dbuV = out.s_dbm = out.s_dbpW = "out";
    OverlayScene s;
    s.chart = &chart;
    s.marks = &marks;
    s.map = Map();
    s.set2Shown = false;
    s.unitTicked = {false, false, true};
    RecordingCanvas c;
    RecordingPeaks peaks(c.log);
    DrawBeforeSeries(c, s, peaks);
    EXPECT_EQ(c.log, QStringList({"peaks 1 mode 0", "line 550,50-550,450 dash 1", "text 550,350 [  \\3] 8",
                                  "line 300,50-300,450 dash 1", "text 300,50 [ A] 8", "triangle 400,250",
                                  "text 400,230 [m1 dBm] 10"}));
    // Cleared so the next expectation holds only what the after-series pass draws.
    c.log.clear();
    DrawAfterSeries(c, s, peaks);
    EXPECT_TRUE(c.log.isEmpty());
    // With every front flag set, the after pass redraws the set 1 marker, then calls the peaks for
    // both sets in mode 1 and then in mode 2.
    marks.MarkersToFront = marks.PeaksToFront = marks.RemeasureToFront = true;
    s.set2Shown = true;
    DrawAfterSeries(c, s, peaks);
    EXPECT_EQ(c.log, QStringList({"triangle 400,250", "text 400,230 [m1 dBm] 10", "peaks 1 mode 1",
                                  "peaks 2 mode 1", "peaks 1 mode 2", "peaks 2 mode 2"}));
}

TEST(ChartOverlayTest, PeakMarksAndEdgeLabels) {
    RecordingCanvas c;
    const PixelMapping m = Map();
    // Both calls log a filled circle, but only the second, given true, adds the number 15 px above
    // the centre; the remeasure mark is two 2 px diagonals reaching 3 px each side of the point.
    DrawPeakMark(c, m, 7, Qt::green, Qt::white, false, 500, 50);
    DrawPeakMark(c, m, 7, Qt::green, Qt::white, true, 500, 50);
    DrawRemeasureMark(c, m, Qt::green, Qt::white, 500, 50);
    EXPECT_EQ(c.log,
              QStringList({"circle 600,250 r3 filled", "circle 600,250 r3 filled", "text 600,235 [7] 10",
                           "line 597,253-603,247 solid 2", "line 603,253-597,247 solid 2"}));
    c.log.clear();
    ChartModel chart;
    ChartMarks marks;
    OverlayScene s;
    s.chart = &chart;
    s.marks = &marks;
    s.map = m;
    s.minText = "0 kHz";
    s.maxText = "1000 kHz";
    s.axisLinePy = 450;
    s.bottomTicks = {50, 500, 950};  // 50 px from either end: no edge labels
    DrawAxisEdgeLabels(c, s);
    EXPECT_TRUE(c.log.isEmpty());
    s.bottomTicks = {100, 500};  // 100 px from the minimum, 500 from the maximum
    s.rightEdgeTicked = false;
    DrawAxisEdgeLabels(c, s);
    // The minimum's text is drawn at the plot's left edge, 7 px below axisLinePy.
    EXPECT_EQ(c.log, QStringList({"text 100,457 [0 kHz] 8"}));
}

}  // namespace
}  // namespace quorvel
