#pragma once

// The marks the peak lists and the re-measurement draw on the main chart, and the peak drawing the
// chart calls on every repaint. The chart layer (results/) implements ChartMarkDrawing, the peak
// lists PeakNumbers; the composition root sets both on the MeasurementContext. The defaults draw
// nothing.

#include <QColor>
#include <QString>

namespace quorvel {

class ChartMarkDrawing {
  public:
    virtual ~ChartMarkDrawing() = default;
    // Frequencies in kHz, levels in dBuV. Marks drawn between repaints stay until the next one.
    virtual void DrawPeakMark(int number, const QColor& colour, double khz, double level) = 0;
    virtual void DrawRemeasureMark(const QColor& colour, double khz, double level) = 0;
    // level -1: the label at the plot's top; -2: 12 px left of the line; else a point circle.
    virtual void DrawFreqMark(const QString& label, const QColor& colour, Qt::PenStyle style, double khz,
                              double level) = 0;
    virtual void DrawPeakCrosshair(double khz, double level) = 0;
};

class NoChartMarkDrawing : public ChartMarkDrawing {
  public:
    void DrawPeakMark(int, const QColor&, double, double) override {}
    void DrawRemeasureMark(const QColor&, double, double) override {}
    void DrawFreqMark(const QString&, const QColor&, Qt::PenStyle, double, double) override {}
    void DrawPeakCrosshair(double, double) override {}
};

// DrawPeakNumbers of one set: mode 0 peak circles and re-measure marks, 1 circles only, 2
// re-measure marks only; each through ChartMarkDrawing.
class PeakNumbers {
  public:
    virtual ~PeakNumbers() = default;
    virtual void DrawPeakNumbers(int set, int mode) = 0;
};

class NoPeakNumbers : public PeakNumbers {
  public:
    void DrawPeakNumbers(int, int) override {}
};

}  // namespace quorvel
