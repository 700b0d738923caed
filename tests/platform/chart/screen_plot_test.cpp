// The chart draws only while it is on screen, and then only the layers whose picture changed;
// the live layer's items are painted over the buffers and move without a replot.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/chart/ui/chart_layer_keys.h"
#include "platform/chart/ui/chart_widget.h"

namespace quorvel {
namespace {

// Counts its drawing; its picture is a small square placed by the key the test sets.
class Counting : public QCPLayerable, public ChartContentKey {
  public:
    Counting(QCustomPlot* plot, const QString& layer) : QCPLayerable(plot, layer) {}
    int draws = 0;
    quint64 key = 1;
    quint64 ContentKey() const override { return key; }

  protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter* painter) override {
        ++draws;
        painter->fillRect(QRect(100 + int(key % 50) * 4, 100, 6, 6), Qt::darkGreen);
    }
};

// A layerable the chart cannot read: it may look different at every replot.
class Unreadable : public QCPLayerable {
  public:
    using QCPLayerable::QCPLayerable;
    int draws = 0;

  protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter*) override { ++draws; }
};

// A chart with a buffered layer of marks over its traces.
class MarksChart : public ChartWidget {
  public:
    explicit MarksChart(ChartModel& model) : ChartWidget(model) {
        resize(640, 400);
        addLayer(QStringLiteral("marks"), layer(QStringLiteral("main")), QCustomPlot::limAbove);
        layer(QStringLiteral("marks"))->setMode(QCPLayer::lmBuffered);
    }
};

class ScreenPlotTest : public testing::Test {
  protected:
    ScreenPlotTest() : chart(model) {
        for (int i = 0; i < 100; ++i) model.Series(ChartRole::Set1).AddXY(150 + 100 * i, 40 + i % 7);
    }
    static void Settle() { QCoreApplication::processEvents(); }
    void Show() {
        chart.show();
        Settle();
    }
    QImage Picture() { return chart.grab().toImage(); }
    // The same chart drawn anew, every layer.
    QImage Drawn() {
        chart.QCustomPlot::replot();
        return Picture();
    }

    ChartModel model;
    MarksChart chart;
    Counting traces{&chart, QStringLiteral("main")};
    Counting marks{&chart, QStringLiteral("marks")};
};

TEST_F(ScreenPlotTest, AChartNotOnScreenIsDrawnWhenShown) {
    Settle();  // QCustomPlot's own first replot is not queued any more
    chart.Refresh();
    EXPECT_EQ(traces.draws, 0);
    EXPECT_TRUE(chart.DrawPending());
    // Data and layout are up to date all the same.
    ASSERT_NE(chart.GraphOf(ChartRole::Set1), nullptr);
    EXPECT_EQ(chart.GraphOf(ChartRole::Set1)->dataCount(), 100);
    EXPECT_GT(chart.axisRect()->rect().width(), 0);
    // An export draws a hidden chart.
    EXPECT_FALSE(chart.toPixmap(320, 200).isNull());
    const int exported = traces.draws;
    Show();
    EXPECT_EQ(traces.draws, exported + 1);
    EXPECT_FALSE(chart.DrawPending());
}

TEST_F(ScreenPlotTest, AReplotDrawsOnlyTheLayersWhoseKeyChanged) {
    Show();
    const int traceDraws = traces.draws, markDraws = marks.draws;
    chart.replot();
    EXPECT_EQ(traces.draws, traceDraws);
    EXPECT_EQ(marks.draws, markDraws);

    marks.key = 7;
    chart.replot();
    EXPECT_EQ(traces.draws, traceDraws);
    EXPECT_EQ(marks.draws, markDraws + 1);
    EXPECT_EQ(Picture(), Drawn());

    traces.key = 9;
    chart.replot();
    EXPECT_EQ(traces.draws, traceDraws + 2);  // the full drawing above, and this one
    model.Series(ChartRole::Set1).SetYValue(50, 90);
    Settle();
    EXPECT_EQ(traces.draws, traceDraws + 3);
    EXPECT_EQ(Picture(), Drawn());
}

TEST_F(ScreenPlotTest, WhatTheChartCannotReadIsDrawnEveryTime) {
    Unreadable other(&chart, QStringLiteral("grid"));
    Show();
    const int draws = other.draws;
    chart.replot();
    chart.replot();
    EXPECT_EQ(other.draws, draws + 2);
}

TEST_F(ScreenPlotTest, TheLiveLayerMovesWithoutAReplot) {
    auto* line = new QCPItemStraightLine(&chart);
    line->setLayer(chart.LiveLayer());
    line->setPen(QPen(Qt::red, 1));
    const double x = chart.xAxis->pixelToCoord(200);
    line->point1->setCoords(x, 0);
    line->point2->setCoords(x, 1);
    Show();
    const int traceDraws = traces.draws, markDraws = marks.draws;
    const int y = chart.axisRect()->rect().center().y();
    const auto redAt = [&](const QImage& image, int px) {
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(px + dx, y) == QColor(Qt::red)) return true;
        return false;
    };
    EXPECT_TRUE(redAt(Picture(), 200));
    const double moved = chart.xAxis->pixelToCoord(300);
    line->point1->setCoords(moved, 0);
    line->point2->setCoords(moved, 1);
    chart.RepaintLiveLayer();
    Settle();
    const QImage after = Picture();
    EXPECT_FALSE(redAt(after, 200));
    EXPECT_TRUE(redAt(after, 300));
    EXPECT_EQ(traces.draws, traceDraws);
    EXPECT_EQ(marks.draws, markDraws);
    // Exports show it too.
    const QImage exported = chart.toPixmap(chart.width(), chart.height()).toImage();
    EXPECT_TRUE(redAt(exported, 300));
}

}  // namespace
}  // namespace quorvel
