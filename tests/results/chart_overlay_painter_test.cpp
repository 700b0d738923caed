// The overlay marks on a real chart widget, offscreen: where they land in the rendered picture and
// when marks drawn between repaints go away.

#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/chart/ui/chart_widget.h"
#include "results/ui/chart_overlay_painter.h"
#include "results/ui/chart_tickers.h"

namespace quorvel {
namespace {

// Draws one peak circle per set at 500 kHz, 50 dBuV through the painter.
struct OnePeak : PeakNumbers {
    ChartMarkDrawing* canvas = nullptr;
    std::vector<int> modes;
    void DrawPeakNumbers(int set, int mode) override {
        modes.push_back(mode);
        if (set == 1 && mode != 2) canvas->DrawPeakMark(1, Qt::red, 500, 50);
    }
};

class OverlayPainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        chart_.BottomAxis().SetLogarithmic(false);
        chart_.BottomAxis().SetMinMax(0, 1000);
        chart_.LeftAxis().SetMinMax(0, 100);
        chart_.SetBackColour(Qt::white);
        // A thick blue trace straight through the peak's centre.
        ChartSeries& set1 = chart_.Series(ChartRole::Set1);
        set1.SetColour(Qt::darkGreen);
        set1.SetPenWidth(5);
        set1.AddXY(0, 50);
        set1.AddXY(1000, 50);
        widget_ = std::make_unique<ChartWidget>(chart_);
        widget_->resize(800, 500);
        widget_->show();  // the plot takes its size now, so pixels and the picture agree
        overlay_ = std::make_unique<ChartOverlayPainter>(*widget_, chart_, marks_, view_, nullptr);
        peaks_.canvas = overlay_.get();
        overlay_->SetPeakNumbers(&peaks_);
        widget_->Refresh();
    }
    QImage Picture() { return widget_->toPixmap(800, 500).toImage(); }
    QPoint At(double khz, double level) {
        return QPoint(int(std::lround(widget_->xAxis->coordToPixel(khz))),
                      int(std::lround(widget_->yAxis->coordToPixel(level))));
    }
    ChartModel chart_;
    ChartViewState view_;
    ChartMarks marks_;
    OnePeak peaks_;
    std::unique_ptr<ChartWidget> widget_;
    std::unique_ptr<ChartOverlayPainter> overlay_;
};

TEST_F(OverlayPainterTest, APeakCircleHidesTheTraceOnlyWhenDrawnAfterIt) {
    const QPoint centre = At(500, 50);
    // Beneath the traces: the trace runs through the circle's middle.
    EXPECT_EQ(QColor(Picture().pixel(centre)), QColor(Qt::darkGreen));
    marks_.PeaksToFront = true;
    widget_->replot();
    // On top: the circle is filled with the chart's back colour.
    EXPECT_EQ(QColor(Picture().pixel(centre)), QColor(Qt::white));
    // Each repaint ran the pass before the series (mode 0) and, brought to the front, mode 1.
    EXPECT_NE(std::find(peaks_.modes.begin(), peaks_.modes.end(), 1), peaks_.modes.end());
}

TEST_F(OverlayPainterTest, AMarkerOutsideTheViewDrawsNothing) {
    chart_.Series(ChartRole::Set1).Clear();
    widget_->Refresh();
    const QImage empty = Picture();
    marks_.Set1Markers.SetCount(1);
    marks_.Set1Markers.entries[1].x = 1500;
    marks_.Set1Markers.entries[1].y = 50;
    marks_.Set1Markers.entries[1].s_dbuV = "far away";
    widget_->replot();
    EXPECT_EQ(Picture(), empty);
    marks_.Set1Markers.entries[1].x = 500;
    widget_->replot();
    EXPECT_NE(Picture(), empty);
}

// A marker near the top of the plot has its label above the plot's edge: the label is drawn
// there, not cut off at the edge.
TEST_F(OverlayPainterTest, AMarkerLabelAboveThePlotIsDrawnWhole) {
    chart_.Series(ChartRole::Set1).Clear();
    chart_.Colours().Set1 = QColor(0, 0, 255);
    marks_.Set1Markers.SetCount(1);
    marks_.Set1Markers.entries[1].x = 500;
    marks_.Set1Markers.entries[1].y = 99;
    marks_.Set1Markers.entries[1].s_dbuV = "1 500.000 kHz 99.00 dBuV";
    widget_->Refresh();
    const QImage picture = Picture();
    const int plotTop = widget_->axisRect()->rect().top();
    const int px = At(500, 99).x();
    ASSERT_GT(plotTop, 12);
    int above = 0;
    for (int y = 0; y < plotTop; ++y)
        for (int x = px; x < px + 150; ++x) {
            const QColor c(picture.pixel(x, y));
            above += c.blue() > 150 && c.red() < 120 && c.green() < 120 ? 1 : 0;
        }
    EXPECT_GT(above, 10);
}

TEST_F(OverlayPainterTest, MarksBetweenRepaintsStayUntilTheNextOne) {
    // Pixels of the cross-hair's colour in the column of its vertical line (a dashed line).
    const auto crossPixels = [this] {
        const QImage picture = Picture();
        const int x = At(250, 0).x();
        int count = 0;
        for (int y = At(0, 100).y(); y < At(0, 0).y(); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                count += QColor(picture.pixel(x + dx, y)) == chart_.Colours().Cross ? 1 : 0;
        return count;
    };
    EXPECT_EQ(crossPixels(), 0);
    overlay_->DrawPeakCrosshair(250, 75);
    EXPECT_EQ(overlay_->TransientMarkCount(), 1);
    EXPECT_GT(crossPixels(), 50);
    widget_->replot();
    EXPECT_EQ(overlay_->TransientMarkCount(), 0);
    EXPECT_EQ(crossPixels(), 0);
}

// Counts how often the layer of the marks drawn between repaints is drawn.
class LayerDraws : public QCPLayerable {
  public:
    LayerDraws(QCustomPlot* plot, const QString& layer) : QCPLayerable(plot, layer) {}
    int draws = 0;

  protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter*) override { ++draws; }
};

// Marks drawn together between repaints (the peak lists draw all their marks at once) draw their
// layer once, when the events are handled: drawn again for each mark, the layer drew every mark
// before it again, n(n + 1) / 2 marks for n.
TEST_F(OverlayPainterTest, MarksDrawnTogetherDrawTheirLayerOnce) {
    auto* layer = new LayerDraws(widget_.get(), QStringLiteral("marksAbove"));
    widget_->replot();
    QCoreApplication::processEvents();
    layer->draws = 0;
    for (int i = 0; i < 100; ++i) overlay_->DrawRemeasureMark(Qt::blue, 100 + 8 * i, 25);
    QCoreApplication::processEvents();
    EXPECT_EQ(layer->draws, 1);
    EXPECT_EQ(overlay_->TransientMarkCount(), 100);
    // On screen, from the layer's buffer: the first and the last cross.
    const QImage shown = widget_->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(At(100, 25))), QColor(Qt::blue));
    EXPECT_EQ(QColor(shown.pixel(At(892, 25))), QColor(Qt::blue));
    // A repaint before the events are handled erases them, and the layer is not drawn once more.
    overlay_->DrawRemeasureMark(Qt::blue, 500, 75);
    widget_->replot();
    layer->draws = 0;
    QCoreApplication::processEvents();
    EXPECT_EQ(layer->draws, 0);
    EXPECT_EQ(overlay_->TransientMarkCount(), 0);
}

// Peak marks at the given places (set 1, mode 0 and 1).
struct PeaksAt : PeakNumbers {
    ChartMarkDrawing* canvas = nullptr;
    std::vector<std::pair<double, double>> at;
    void DrawPeakNumbers(int set, int mode) override {
        if (set != 1 || mode == 2) return;
        int n = 0;
        for (const auto& [khz, level] : at) canvas->DrawPeakMark(++n, Qt::red, khz, level);
    }
};

// More marks than the plot has pixel columns (every point of a trace a peak): each pixel shows the
// last mark on it, drawn on that whole pixel, as if only that one had been drawn there.
TEST_F(OverlayPainterTest, ACrowdOfPeakMarksShowsTheLastMarkOfEachPixel) {
    marks_.PeaksToFront = true;
    PeaksAt crowd;
    crowd.canvas = overlay_.get();
    for (int i = 0; i < 3000; ++i) crowd.at.emplace_back(200 + i * 0.1, 50 + (i % 3) * 0.13);
    overlay_->SetPeakNumbers(&crowd);
    widget_->replot();
    const QImage crowded = Picture();
    // The same, one mark per pixel: the last of each, at the pixel itself.
    PeaksAt single;
    single.canvas = overlay_.get();
    std::map<std::pair<long, long>, std::size_t> last;
    for (std::size_t k = 0; k < crowd.at.size(); ++k) {
        const auto& [khz, level] = crowd.at[k];
        last[{std::lround(widget_->xAxis->coordToPixel(khz)),
              std::lround(widget_->yAxis->coordToPixel(level))}] = k;
    }
    std::vector<std::pair<std::size_t, std::pair<long, long>>> kept;
    for (const auto& [pixel, k] : last) kept.push_back({k, pixel});
    std::sort(kept.begin(), kept.end());
    for (const auto& [k, pixel] : kept)
        single.at.emplace_back(widget_->xAxis->pixelToCoord(pixel.first),
                               widget_->yAxis->pixelToCoord(pixel.second));
    ASSERT_LT(single.at.size(), 800u);
    overlay_->SetPeakNumbers(&single);
    widget_->replot();
    EXPECT_EQ(crowded, Picture());
}

// On screen, a repaint after the marks changed draws their layer again and leaves the traces':
// what shows is what drawing everything again shows.
TEST_F(OverlayPainterTest, AMarksChangeShowsAsAFullRepaintWould) {
    PeaksAt peaks;
    peaks.canvas = overlay_.get();
    peaks.at = {{300, 40}, {600, 60}};
    overlay_->SetPeakNumbers(&peaks);
    for (bool front : {false, true}) {
        marks_.PeaksToFront = front;
        widget_->replot();
        peaks.at[1] = {650, 70};
        widget_->replot();
        const QImage shown = widget_->grab().toImage();
        widget_->QCustomPlot::replot();
        EXPECT_EQ(shown, widget_->grab().toImage()) << front;
        EXPECT_EQ(QColor(shown.pixel(At(650, 70))), QColor(Qt::white)) << front;  // the new circle's fill
        peaks.at[1] = {600, 60};
    }
}

}  // namespace
}  // namespace quorvel
