/*
 * Checks ChartWidget, a QCustomPlot view of a ChartModel. Each active series with points becomes a
 * QCPGraph on the "main" layer in the model's draw order, and the widget redraws once the event
 * loop runs after model changes rather than per write. Axes and the frequency grid follow the
 * model. Points of their own colour get extra graphs over their series and out of the legend.
 * Dense series and tables are reduced to what the plot's columns show while keeping peaks and
 * gaps, and a ChartDisplayState, when set, adds caption marks.
 */
#include <QCoreApplication>
#include <QMouseEvent>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/chart/ui/chart_widget.h"

namespace quorvel {
namespace {

class ChartWidgetTest : public testing::Test {
  protected:
    // A fixed size, so the point-count bounds of the dense-data tests rest on an 800-pixel width.
    ChartWidgetTest() : chart(model) { chart.resize(800, 500); }
    // Runs pending events so a refresh queued by model changes takes place.
    static void Settle() { QCoreApplication::processEvents(); }
    ChartModel model;
    ChartWidget chart;
};

TEST_F(ChartWidgetTest, ShowsOnlyActiveNonEmptySeries) {
    EXPECT_EQ(chart.objectName(), "Chart1");
    EXPECT_EQ(chart.ShownGraphCount(), 0);
    for (int i = 0; i < 601; ++i) {
        model.Series(ChartRole::Raw1).AddXY(150 + i, 30);
        model.Series(ChartRole::Set1).AddXY(150 + i, 35);
        // Cable starts inactive, so its points are held but not drawn.
        model.Series(ChartRole::Cable).AddXY(150 + i, 1);  // hidden until "Cor" is ticked
    }
    Settle();
    EXPECT_EQ(chart.ShownGraphCount(), 2);
    ASSERT_NE(chart.GraphOf(ChartRole::Set1), nullptr);
    EXPECT_EQ(chart.GraphOf(ChartRole::Set1)->dataCount(), 601);
    EXPECT_EQ(chart.GraphOf(ChartRole::Cable), nullptr);

    // Activating Cable and clearing Raw1 swaps which graphs exist; Cable's pen takes its start
    // colour.
    model.Series(ChartRole::Cable).SetActive(true);
    model.Series(ChartRole::Raw1).Clear();
    Settle();
    EXPECT_EQ(chart.ShownGraphCount(), 2);
    EXPECT_EQ(chart.GraphOf(ChartRole::Raw1), nullptr);
    ASSERT_NE(chart.GraphOf(ChartRole::Cable), nullptr);
    EXPECT_EQ(chart.GraphOf(ChartRole::Cable)->pen().color(), QColor::fromRgb(0x800000));
}

TEST_F(ChartWidgetTest, RefreshesOnceAfterTheEventLoopRuns) {
    model.Series(ChartRole::Set2).AddXY(1000, 50);
    // The refresh is deferred: after one AddXY no graph exists yet; after Settle both points
    // appear at once.
    EXPECT_EQ(chart.GraphOf(ChartRole::Set2), nullptr);  // not drawn per point
    model.Series(ChartRole::Set2).AddXY(2000, 60);
    Settle();
    ASSERT_NE(chart.GraphOf(ChartRole::Set2), nullptr);
    EXPECT_EQ(chart.GraphOf(ChartRole::Set2)->dataCount(), 2);
    // A change of y in place also reaches the graph at the next Settle.
    model.Series(ChartRole::Set2).SetYValue(0, 70);
    Settle();
    EXPECT_EQ(chart.GraphOf(ChartRole::Set2)->data()->at(0)->value, 70);
}

TEST_F(ChartWidgetTest, AxesFollowTheStore) {
    // Scale type, ranges and the level label come from the model's axes, before and after the axes
    // change.
    EXPECT_EQ(chart.xAxis->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_EQ(chart.yAxis->scaleType(), QCPAxis::stLinear);
    EXPECT_EQ(chart.xAxis->range(), QCPRange(9, 30000));
    EXPECT_EQ(chart.yAxis->label(), model.LeftAxis().Title());
    model.BottomAxis().SetLogarithmic(false);
    model.BottomAxis().SetMinMax(150, 1000);
    model.LeftAxis().SetMinMax(0, 100);
    Settle();
    EXPECT_EQ(chart.xAxis->scaleType(), QCPAxis::stLinear);
    EXPECT_EQ(chart.xAxis->range(), QCPRange(150, 1000));
    EXPECT_EQ(chart.yAxis->range(), QCPRange(0, 100));
}

// The grid colour is the frequency axis's grid; the level axis keeps its own grey grid.
TEST_F(ChartWidgetTest, TheGridColourReachesTheFrequencyGridOnly) {
    model.SetGridColour(QColor(200, 0, 0));
    Settle();
    EXPECT_EQ(chart.xAxis->grid()->pen().color(), QColor(200, 0, 0));
    EXPECT_EQ(chart.xAxis->grid()->subGridPen().color(), QColor(200, 0, 0));
    // The level axis grid stays grey and dotted whatever grid colour is set.
    EXPECT_EQ(chart.yAxis->grid()->pen().color(), QColor(128, 128, 128));
    EXPECT_EQ(chart.yAxis->grid()->pen().style(), Qt::DotLine);
}

TEST_F(ChartWidgetTest, KeepsNullPointsAsGapsAndEqualXOrder) {
    ChartSeries& s = model.Series(ChartRole::ExtraLimit1First);
    s.AddXY(150, 40);
    s.AddXY(1000, 50);
    s.AddNullXY(150);
    s.AddXY(150, 45);
    Settle();
    // The null point reaches the graph as a NaN value at index 1, drawn as a gap; the later 45 at
    // x 150 follows the null, keeping equal x in insertion order.
    QCPGraph* g = chart.GraphOf(ChartRole::ExtraLimit1First);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->dataCount(), 4);
    EXPECT_EQ(g->data()->at(0)->value, 40);
    EXPECT_TRUE(std::isnan(g->data()->at(1)->value));
    EXPECT_EQ(g->data()->at(2)->value, 45);
    EXPECT_EQ(g->data()->at(3)->key, 1000);
    // Rendering a graph that holds NaN must still give an image.
    const QImage image = chart.toPixmap(400, 300).toImage();  // draws without trouble
    EXPECT_FALSE(image.isNull());
}

TEST_F(ChartWidgetTest, PointSeriesAreDrawnAsMarks) {
    // SegSet1 starts inactive, so it is activated; a point-kind series is drawn with no line, a
    // scatter mark and the series title as its name.
    model.Series(ChartRole::SegSet1).SetActive(true);
    model.Series(ChartRole::SegSet1).AddXY(150, 10);
    Settle();
    QCPGraph* g = chart.GraphOf(ChartRole::SegSet1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->lineStyle(), QCPGraph::lsNone);
    EXPECT_FALSE(g->scatterStyle().isNone());
    EXPECT_EQ(chart.GraphOf(ChartRole::SegSet1)->name(), "Seg S1");
}

// Readings "fix", "nofix", "fix" of a coverage track: points green, red, green, and the legend
// entry green.
TEST_F(ChartWidgetTest, PointsOfTheirOwnColourAreDrawnOverTheSeriesOutOfTheLegend) {
    // Runs the same check on line series 2 and point series 17.
    const QColor green(0, 255, 0), red(Qt::red);
    chart.legend->setVisible(true);
    const struct {
        int series;
        SeriesKind kind;
    } cases[] = {{2, SeriesKind::Line}, {17, SeriesKind::Point}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        ChartSeries& s = model.Series(c.series);
        ASSERT_EQ(s.Kind(), c.kind);
        s.SetActive(true);
        s.SetColour(green);
        s.AddXY(0, -60);
        // The red point at x 1 sits between two green ones.
        s.AddXYInOwnColour(1, -70, red);
        s.AddXY(2, -65);
        Settle();
        QCPGraph* graph = chart.GraphOf(c.series);
        ASSERT_NE(graph, nullptr);
        // The series graph keeps green for the legend while its point at 1 is drawn again in red
        // by extra graphs.
        EXPECT_EQ(graph->pen().color(), green);
        EXPECT_EQ(graph->dataCount(), 3);
        ASSERT_TRUE(chart.legend->hasItemWithPlottable(graph));
        const std::vector<QCPGraph*> own = chart.OwnColourGraphsOf(c.series);
        ASSERT_FALSE(own.empty());
        bool marked = false;
        for (QCPGraph* g : own) {
            EXPECT_FALSE(chart.legend->hasItemWithPlottable(g));
            EXPECT_EQ(g->pen().color(), red);
            // Drawn over the series' graph.
            EXPECT_GT(chart.layer("main")->children().indexOf(g),
                      chart.layer("main")->children().indexOf(graph));
            if (g->lineStyle() == QCPGraph::lsNone) {
                ASSERT_EQ(g->dataCount(), 1);
                EXPECT_EQ(g->data()->at(0)->key, 1);
                EXPECT_EQ(g->scatterStyle().pen().color(), red);
                marked = true;
            } else {
                // The stroke into the red point, from the point before it.
                ASSERT_EQ(g->dataCount(), 2);
                EXPECT_EQ(g->data()->at(0)->key, 0);
                EXPECT_EQ(g->data()->at(1)->key, 1);
            }
        }
        EXPECT_TRUE(marked);
        // A line series gets two own-colour graphs, the scatter mark and the stroke into the
        // point; a point series gets only the mark.
        EXPECT_EQ(own.size(), c.kind == SeriesKind::Line ? 2u : 1u);
        // Gone with the point.
        s.Delete(1);
        Settle();
        EXPECT_TRUE(chart.OwnColourGraphsOf(c.series).empty());
        // Legend items match shown graphs, so no own-colour graph is left in the legend.
        EXPECT_EQ(chart.legend->itemCount(), chart.ShownGraphCount());
    }
    // After both cases only the two series graphs remain.
    EXPECT_EQ(chart.ShownGraphCount(), 2);
    EXPECT_EQ(chart.graphCount(), 2);
}

// A legend with check boxes lists every series with points in drawing order, shown or hidden; a
// click on an entry hides its series with its points of their own colour, the next click shows
// them again.
TEST_F(ChartWidgetTest, CheckBoxLegendHidesAndShowsItsSeries) {
    chart.legend->setVisible(true);
    chart.UseLegendCheckBoxes();
    // Series 3 is filled before 2, so entry order follows draw order rather than fill order.
    for (int n : {3, 2}) {
        ChartSeries& s = model.Series(n);
        s.SetActive(true);
        s.AddXY(0, -60);
        s.AddXYInOwnColour(1, -70, Qt::red);
        s.AddXY(2, -65);
    }
    model.Series(4).SetActive(true);  // no points: no entry
    Settle();
    ASSERT_EQ(chart.legend->itemCount(), 2);
    EXPECT_EQ(chart.legend->item(0), chart.LegendItemOf(2));
    EXPECT_EQ(chart.legend->item(1), chart.LegendItemOf(3));
    EXPECT_EQ(chart.LegendItemOf(4), nullptr);
    // Sends a left press and release at the centre of a series' legend item.
    const auto click = [&](int series) {
        const QPointF at = chart.LegendItemOf(series)->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, chart.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, chart.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &release);
    };
    // The click clears the series' Active flag in the model, which removes its graph and
    // own-colour graphs while its legend entry stays.
    click(3);
    EXPECT_FALSE(model.Series(3).Active());
    EXPECT_EQ(chart.GraphOf(3), nullptr);
    EXPECT_TRUE(chart.OwnColourGraphsOf(3).empty());
    EXPECT_NE(chart.GraphOf(2), nullptr);
    ASSERT_EQ(chart.legend->itemCount(), 2);
    // A second click sets Active again and both kinds of graph return.
    click(3);
    EXPECT_TRUE(model.Series(3).Active());
    EXPECT_NE(chart.GraphOf(3), nullptr);
    EXPECT_FALSE(chart.OwnColourGraphsOf(3).empty());
    // A series emptied leaves the legend.
    model.Series(2).Clear();
    Settle();
    EXPECT_EQ(chart.legend->itemCount(), 1);
    EXPECT_EQ(chart.LegendItemOf(2), nullptr);
}

TEST_F(ChartWidgetTest, DrawsInTheStoreOrder) {
    // Math starts inactive, so it is activated; its graph then sits after Raw1 and Set1, as the
    // default draw order places them.
    model.Series(ChartRole::Math).SetActive(true);
    for (int n : {int(ChartRole::Raw1), int(ChartRole::Set1), int(ChartRole::Math)})
        model.Series(n).AddXY(100, n);
    Settle();
    auto position = [&](int n) { return chart.layer("main")->children().indexOf(chart.GraphOf(n)); };
    EXPECT_LT(position(ChartRole::Raw1), position(ChartRole::Set1));
    EXPECT_LT(position(ChartRole::Set1), position(ChartRole::Math));

    std::vector<int> order;
    // Numbers from 70 down to 1, reversing the draw order of the three graphs.
    for (int n = 70; n >= 1; --n) order.push_back(n);
    model.SetDrawOrder(order);
    Settle();
    EXPECT_GT(position(ChartRole::Raw1), position(ChartRole::Set1));
    EXPECT_GT(position(ChartRole::Set1), position(ChartRole::Math));
}

TEST_F(ChartWidgetTest, DenseTracesKeepPeaksAndGapsOfEveryColumn) {
    ChartSeries& s = model.Series(ChartRole::Set1);
    std::vector<double> xs, ys;
    // 100000 points spaced 0.3 from 150 to 30149.7, with one peak of 99.5, one trough of -50 and
    // one NaN at 80000. Reduced below 10000 points, the graph must still hold the peak, the trough
    // and exactly one gap.
    for (int i = 0; i < 100000; ++i) {
        xs.push_back(150 + i * 0.3);
        ys.push_back(i == 51234 ? 99.5 : (i == 70000 ? -50 : 30 + i % 3));
    }
    ys[80000] = std::numeric_limits<double>::quiet_NaN();
    s.AddPoints(xs, ys);
    model.BottomAxis().SetMinMax(150, 30150);
    Settle();
    QCPGraph* g = chart.GraphOf(ChartRole::Set1);
    ASSERT_NE(g, nullptr);
    EXPECT_LT(g->dataCount(), 10000);
    double top = -1e9, bottom = 1e9;
    int gaps = 0;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) {
        if (std::isnan(it->value)) {
            ++gaps;
            continue;
        }
        top = std::max(top, it->value);
        bottom = std::min(bottom, it->value);
    }
    EXPECT_EQ(top, 99.5);
    EXPECT_EQ(bottom, -50);
    EXPECT_EQ(gaps, 1);

    // Zoomed in far enough, every visible point is drawn as it is.
    model.BottomAxis().SetMinMax(15000, 15100);
    Settle();
    EXPECT_GE(g->dataCount(), 333);
    EXPECT_LE(g->dataCount(), 340);
}

// A limit drawn from table rows: 4 kHz steps in "log" from 150.2 kHz up to x1, then the closing
// point.
void DrawTable(ChartSeries& series, double x1) {
    // AddSteps adds points from 150.2 to x1 every 4.0 under the Log rule and must succeed;
    // AddPoint adds the closing point at level 40; Flush writes them into the series with an
    // invalid QColor, after which the series carries a Table.
    TablePointsBuilder builder;
    TableRun rule;
    rule.rule = TableLevelRule::Log;
    rule.q = -19.1249;
    rule.r = 107.6;
    ASSERT_TRUE(builder.AddSteps(150.2, x1, 4.0, rule, false));
    builder.AddPoint(x1, 40);
    builder.Flush(series, QColor());
    ASSERT_NE(series.Table(), nullptr);
}

std::vector<std::pair<double, double>> Data(const QCPGraph* g) {
    // Lists a graph's data as (key, value) pairs so whole graphs can be compared.
    std::vector<std::pair<double, double>> data;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
        data.emplace_back(it->key, it->value);
    return data;
}

TEST_F(ChartWidgetTest, ATableIsDrawnAsItsPointsWouldBe) {
    // The same 7,464 points as runs (LIM1) and held one by one (Lim2), more than the plot's
    // columns can show: both give the graph the same points.
    DrawTable(model.Series(ChartRole::Lim1), 30000);
    const ChartSeries& table = model.Series(ChartRole::Lim1);
    // Copies LIM1's points into Lim2 as plain points, so the two series differ only in how the
    // points are held.
    std::vector<double> xs = table.XValues(), ys = table.YValues();
    model.Series(ChartRole::Lim2).AddPoints(xs, ys);
    // Compares over nearly the whole table, where reduction applies, and over a middle window.
    for (const auto& [lower, upper] : {std::pair{150.0, 29999.3}, std::pair{1000.5, 2000.5}}) {
        model.BottomAxis().SetMinMax(lower, upper);
        Settle();
        const QCPGraph* runs = chart.GraphOf(ChartRole::Lim1);
        ASSERT_NE(runs, nullptr);
        EXPECT_EQ(Data(runs), Data(chart.GraphOf(ChartRole::Lim2))) << lower;
    }
    // Zoomed in, every visible point as it is.
    model.BottomAxis().SetMinMax(10000, 10100);
    Settle();
    EXPECT_EQ(Data(chart.GraphOf(ChartRole::Lim1)), Data(chart.GraphOf(ChartRole::Lim2)));
}

TEST_F(ChartWidgetTest, ATableOverTheWholeRangeHandsTheGraphOnlyWhatItsColumnsShow) {
    DrawTable(model.Series(ChartRole::Lim1), 50'000'000);  // 12.5 million points
    model.BottomAxis().SetMinMax(9, 50'000'000);
    Settle();
    const QCPGraph* g = chart.GraphOf(ChartRole::Lim1);
    ASSERT_NE(g, nullptr);
    // The bound allows four points per pixel of the 800 width plus two, and the first and last
    // keys must still be the table's exact ends.
    EXPECT_LE(g->dataCount(), 4 * 800 + 2);
    EXPECT_EQ(g->data()->constBegin()->key, 150.2);
    EXPECT_EQ((g->data()->constEnd() - 1)->key, 50'000'000);
}

TEST_F(ChartWidgetTest, ShowsTheCaptionBesideTheFirstPointOfASeriesWithMarks) {
    ChartDisplayState display;
    // Captions come from the display state set here; series 32 gets visible marks with no frame or
    // arrow.
    chart.SetDisplayState(&display);
    ChartSeries& s = model.Series(ChartRole::ExtraLimit1First + 2);  // Series32
    SeriesMarks marks;
    marks.Visible = true;
    marks.FontColour = Qt::red;
    marks.FontSize = 9;
    marks.FrameVisible = false;
    marks.ArrowVisible = false;
    marks.Alignment = Qt::AlignLeft;
    // ArrowLength -25 shows up as a top padding of 25 on the text item.
    marks.ArrowLength = -25;
    s.SetMarks(marks);
    display.SetExtraLimitCaption(32, "Class B");
    s.AddXY(150, 40);
    s.AddXY(30000, 30);
    Settle();
    QCPItemText* mark = chart.MarkOf(32);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(), "Class B");
    // The mark sits at the first point (150, 40), aligned left and top, with no frame pen.
    EXPECT_EQ(mark->position->coords(), QPointF(150, 40));
    EXPECT_EQ(mark->color(), QColor(Qt::red));
    EXPECT_EQ(mark->font().pointSize(), 9);
    EXPECT_EQ(mark->pen().style(), Qt::NoPen);
    EXPECT_EQ(mark->positionAlignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(mark->padding().top(), 25);
    // The caption mark is the only item on the plot.
    EXPECT_EQ(chart.itemCount(), 1);

    // Emptied series: no mark; the caption stays for the next points.
    s.Clear();
    Settle();
    EXPECT_EQ(chart.MarkOf(32), nullptr);
    EXPECT_EQ(chart.itemCount(), 0);
    // A new first point at 500 moves the mark there.
    s.AddXY(500, 45);
    Settle();
    ASSERT_NE(chart.MarkOf(32), nullptr);
    EXPECT_EQ(chart.MarkOf(32)->position->coords(), QPointF(500, 45));

    // Marks off, or no caption: nothing shown.
    display.SetExtraLimitCaption(32, "");
    model.Series(ChartRole::Set1).SetMarks(marks);
    model.Series(ChartRole::Set1).AddXY(150, 1);
    // Refresh redraws at once without the event loop; Set1 has marks on but is outside 30..69 and
    // has no caption, and series 32's caption is now empty.
    chart.Refresh();
    EXPECT_EQ(chart.itemCount(), 0);
    // Detaching the display state leaves no items.
    chart.SetDisplayState(nullptr);
    EXPECT_EQ(chart.itemCount(), 0);
}

}  // namespace
}  // namespace quorvel
