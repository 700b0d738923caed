#pragma once

// The marks painted onto the main chart on every repaint, without the window: the records they
// come from (markers, harmonic and delta-marker lists, chart label slots), the pixel geometry of
// each mark, and the two passes around the series drawing. A canvas interface takes the strokes,
// so the order and the geometry are tested without a screen; the chart panel paints them with
// QPainter.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "measurement/chart_mark_drawing.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

// ---- Records (filled by the markers and labels code) ---------------------------------------------

// One marker of a set, with the texts made when it was set (the chart shows those) and the
// numbers they came from (copies into the peak display are written from these, in the separator
// of the moment).
struct marker {
    double x = 0;  // kHz
    double y = 0;  // dBuV; rounded to whole dB for Set1
    QString freq, pow, gap, dBuV, lim, lim2;
    QString s_dbm, s_dbuV, s_dbpW;
    double level = 0;      // the level as interpolated
    double limit = 0;      // the set's limit at x
    double lim2Value = 0;  // the second limit at x
};

inline constexpr int kMaxMarkers = 50;
// A set's markers: entries 1 .. Count() in the order they were set; entry 0 is unused.
struct MarkerTable {
    std::array<marker, kMaxMarkers + 1> entries{};
    int count = 0;
    int Count() const;
    void SetCount(int n);
};

// One chart label slot (1 .. 50). Float 0: held at (X, Y) on the chart; -1: floating.
struct ChartLabelSlot {
    bool inUse = false;
    QString text;
    double X = 0;  // whole kHz, taken at the last right click
    double Y = 0;  // whole dB
    int Float = -1;
    QRect box;  // in chart pixels
    int fontSize = 10;
    QColor textColour = Qt::red;     // text and frame
    QColor background = Qt::yellow;  // the box
    bool transparent = false;        // no box fill
    bool timeStamp = false;          // the label "TimeStamp" renews
};
inline constexpr int kChartLabelSlots = 50;

// The user's marks on the chart and the flags of their drawing.
struct ChartMarks {
    MarkerTable Set1Markers, Set2Markers;
    QStringList HarmonicMarks;  // "n=freq"
    QStringList MarkerAMarks;   // "A=freq"
    QStringList MarkerBMarks;   // "B=freq"
    bool HarmonicMode = true;   // true: multiples n x f; false: fractions f / n
    bool PeaksToFront = false;
    bool RemeasureToFront = false;
    bool MarkersToFront = false;
    bool ShowPeakNumbers = false;                                        // "Show Pk#"
    std::array<ChartLabelSlot, kChartLabelSlots + 1> ChartLabelSlots{};  // slot 0 unused
    int CurrentLabelSlot = 0;                                            // the label last right-clicked
    // Delta markers A and B (kHz, dBuV; a frequency of 0 is "not set") and their differences.
    double MarkerAFreq = 0, MarkerBFreq = 0;
    double MarkerALevel = 0, MarkerBLevel = 0;
    double MarkerDeltaFreq = 0, MarkerDeltaLevel = 0;
};

// "Clr All" on the marks: marker counts 0, every label slot freed, harmonic marks emptied.
void ClearAllMarks(ChartMarks& marks);

// ---- Geometry ---------------------------------------------------------------------------------

// Frequency (kHz) and level (dBuV) to chart pixels for the current view.
struct PixelMapping {
    QRectF plot;  // the plot rectangle in chart pixels
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    bool logX = false;
    double Px(double khz) const;
    double Py(double level) const;
    // Strictly between the plot's left and right pixels.
    bool InView(double khz) const;
};

// A chart label put back inside a chart of this size and sized to its text.
QRect ClampLabelBox(QRect box, QSize chart, QSize text);
// The delta-marker box's top-left: the plot's top right corner less the box and 10 px, below the
// trace labels.
QPoint DeltaBoxPlace(const QRectF& plot, int boxWidth, int traceLabelHeight);
// The level segment marks sit at: 1.6 % of the level span above the bottom.
int SegmentMarkLevel(double leftMin, double leftMax);
// The label of a harmonic line: "  *n" in positive mode, "  \n" otherwise.
QString HarmonicLineLabel(int n, bool positiveMode);
// "n=freq" or "A=freq": the frequency after "=", false when there is none.
bool MarkEntryFrequency(const QString& entry, QString& name, double& khz);

// ---- Drawing ----------------------------------------------------------------------------------

class OverlayCanvas {
  public:
    virtual ~OverlayCanvas() = default;
    virtual void Line(QPointF from, QPointF to, const QColor& colour, Qt::PenStyle style, int width) = 0;
    virtual void Circle(QPointF centre, double radius, const QColor& pen, int width, const QColor& fill) = 0;
    virtual void Polygon(const std::vector<QPointF>& points, const QColor& colour, Qt::PenStyle style,
                         int width) = 0;
    // Text with its top-left corner at the point.
    virtual void Text(QPointF topLeft, const QString& text, const QColor& colour, int pointSize) = 0;
    // Text centred on the point's x, its top at the point's y (axis labels); plain Text unless the
    // canvas can measure.
    virtual void CentredText(QPointF topCentre, const QString& text, const QColor& colour, int pointSize) {
        Text(topCentre, text, colour, pointSize);
    }
};

// Everything the passes read.
struct OverlayScene {
    const ChartModel* chart = nullptr;
    const ChartMarks* marks = nullptr;
    PixelMapping map;
    bool set1Shown = true, set2Shown = true;                // "Set1", "Set2" view boxes
    bool set1MarkersShown = true, set2MarkersShown = true;  // the "show" boxes
    int chosenSet = 1;
    std::array<bool, 3> unitTicked = {true, false, false};  // dBuV, dBpW, dBm
    // Edge labels: the bottom axis's regular label positions (kHz), the texts of its ends, "L", "R".
    std::vector<double> bottomTicks;
    QString minText, maxText;
    bool leftEdgeTicked = true, rightEdgeTicked = true;
    int axisLinePy = 0;
};

void DrawPeakCrosshair(OverlayCanvas& c, const PixelMapping& m, const QColor& colour, double khz,
                       double level);
void DrawFreqLine(OverlayCanvas& c, const PixelMapping& m, const QColor& colour, const QString& label,
                  double khz, double row);
void DrawFreqMark(OverlayCanvas& c, const PixelMapping& m, const QString& label, const QColor& colour,
                  Qt::PenStyle style, double khz, double level);
void DrawMarkerSymbol(OverlayCanvas& c, const PixelMapping& m, const QColor& colour, const QString& label,
                      double khz, double level);
void DrawPeakMark(OverlayCanvas& c, const PixelMapping& m, int n, const QColor& colour, const QColor& back,
                  bool showNumber, double khz, double level);
void DrawRemeasureMark(OverlayCanvas& c, const PixelMapping& m, const QColor& colour, const QColor& back,
                       double khz, double level);
void DrawAxisEdgeLabels(OverlayCanvas& c, const OverlayScene& s);

// Before the series: peak marks (beneath the traces), edge labels, harmonic and delta lines,
// markers. After the series: markers, peaks and re-measure marks brought to the front.
void DrawBeforeSeries(OverlayCanvas& c, const OverlayScene& s, PeakNumbers& peaks);
void DrawAfterSeries(OverlayCanvas& c, const OverlayScene& s, PeakNumbers& peaks);

}  // namespace quorvel
