#include "platform/chart/ui/chart_widget.h"

namespace quorvel {

ChartWidget::ChartWidget(ChartModel& model, QWidget* parent)
    : QCustomPlot(parent),
      model_(model),
      shown_(ChartModel::kSeriesCount + 1),
      logTicker_(new QCPAxisTickerLog),
      linearTicker_(new QCPAxisTicker) {
    setObjectName(QStringLiteral("Chart1"));
    logTicker_->setLogBase(10);
    logTicker_->setSubTickCount(8);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        // Plain numbers ("30000", "0.5"), never the exponent form.
        axis->setNumberFormat(QStringLiteral("g"));
        axis->setNumberPrecision(10);
    }
    xAxis->grid()->setSubGridVisible(true);
    legend->setVisible(false);
    setFocusPolicy(Qt::NoFocus);
    connect(&model_, &ChartModel::Changed, this, &ChartWidget::OnModelChanged);
    Refresh();
}

void ChartWidget::OnModelChanged() {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshQueued_ = false;
            Refresh();
        },
        Qt::QueuedConnection);
}

void ChartWidget::Refresh() {
    // Taken first, so a change made while this runs asks for the next refresh.
    model_.TakeChanges();
    SyncAxes();
    for (int n : model_.DrawOrder()) SyncSeries(model_.Series(n));
    // Graphs go onto their layer in drawing order: later ones are drawn on top.
    for (int n : model_.DrawOrder())
        if (shown_[n].graph) shown_[n].graph->setLayer(QStringLiteral("main"));
    replot();
}

void ChartWidget::SyncAxes() {
    const ChartAxis& bottom = model_.BottomAxis();
    const ChartAxis& left = model_.LeftAxis();
    if (bottom.Logarithmic()) {
        xAxis->setScaleType(QCPAxis::stLogarithmic);
        xAxis->setTicker(logTicker_);
    } else {
        xAxis->setScaleType(QCPAxis::stLinear);
        xAxis->setTicker(linearTicker_);
    }
    xAxis->setRange(bottom.Minimum(), bottom.Maximum());
    xAxis->setLabel(bottom.Title());
    yAxis->setScaleType(left.Logarithmic() ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    yAxis->setRange(left.Minimum(), left.Maximum());
    yAxis->setLabel(left.Title());

    axisRect()->setBackground(QBrush(model_.BackColour()));
    const QPen gridPen(model_.GridColour(), 0, Qt::DotLine);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->grid()->setPen(gridPen);
        axis->grid()->setSubGridPen(gridPen);
    }
}

void ChartWidget::SyncSeries(const ChartSeries& series) {
    Shown& shown = shown_[series.Number()];
    if (!series.Active() || series.IsEmpty()) {
        if (shown.graph) {
            removeGraph(shown.graph);
            shown = Shown{};
        }
        return;
    }
    if (!shown.graph) {
        shown.graph = addGraph(xAxis, yAxis);
        shown.graph->setObjectName(QStringLiteral("Series%1").arg(series.Number()));
        shown.revision = series.DataRevision() + 1;  // forces the first copy
    }
    QCPGraph* graph = shown.graph;
    graph->setName(series.Title());
    const QColor colour = series.DrawColour();
    if (series.Kind() == SeriesKind::Point) {
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCross, colour, 6));
        graph->setPen(QPen(colour, series.PenWidth()));
    } else {
        graph->setLineStyle(QCPGraph::lsLine);
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
        graph->setPen(QPen(colour, series.PenWidth(), series.PenStyle()));
    }
    if (shown.revision != series.DataRevision()) {
        CopyPoints(series, graph);
        shown.revision = series.DataRevision();
    }
}

void ChartWidget::CopyPoints(const ChartSeries& series, QCPGraph* graph) {
    const auto& xs = series.XValues();
    const auto& ys = series.YValues();
    QVector<QCPGraphData> data(static_cast<qsizetype>(xs.size()));
    for (std::size_t i = 0; i < xs.size(); ++i) data[static_cast<qsizetype>(i)] = QCPGraphData(xs[i], ys[i]);
    // Already in x order with equal x in insertion order; a NaN level leaves a gap in the line.
    graph->data()->set(data, true);
}

QCPGraph* ChartWidget::GraphOf(int seriesNumber) const {
    if (seriesNumber < 1 || seriesNumber > ChartModel::kSeriesCount) return nullptr;
    return shown_[seriesNumber].graph;
}

int ChartWidget::ShownGraphCount() const {
    return graphCount();
}

}  // namespace quorvel
