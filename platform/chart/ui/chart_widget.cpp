/*
 * Shows a ChartModel's series on a QCustomPlot: one graph per shown series, extra graphs for
 * points with colours of their own, a text mark at each series' first point and, on request, a
 * legend of check boxes. Refresh brings axes, graphs, marks and legend in line with the model and
 * replots; it runs on construction and on each settings change, and bursts of model changes are
 * gathered into one queued Refresh. Points reach the main graphs only in UpdateGraphData, run
 * before every replot, which refills a graph when its data, pixel width, range or scale changed. A
 * dense series is reduced to the first, lowest, highest and last point of each pixel column.
 */
#include "platform/chart/ui/chart_widget.h"

#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/chart/ui/chart_layer_keys.h"

namespace quorvel {

namespace {

// A legend entry with a check box, ticked while its series is shown: box, the series' line or
// mark, its title.
class SeriesLegendItem : public QCPAbstractLegendItem, public ChartContentKey {
  public:
    // The entry keeps a reference to the model and reads its series by number on every use, so the
    // model must outlive it.
    SeriesLegendItem(QCPLegend* legend, const ChartModel& model, int number)
        : QCPAbstractLegendItem(legend), model_(model), number_(number) {
        setObjectName(QStringLiteral("Series%1Legend").arg(number));
    }
    int Number() const { return number_; }

    // Mixes the values draw() takes from the entry and its series, so the legend's layer can stay
    // buffered while none of them changes.
    quint64 ContentKey() const override {
        const ChartSeries& s = model_.Series(number_);
        quorvel::ContentKey key;
        key.Add(QRectF(mRect));
        key.Add(mFont);
        key.Add(mTextColor);
        key.Add(s.Title());
        key.Add(s.DrawColour());
        key.Add(s.PenWidth());
        key.Add(int(s.PenStyle()));
        key.Add(int(s.Kind()));
        key.Add(s.Active());
        return key.Value();
    }

  protected:
    // The check box's size comes from the plot's style, so it matches the platform's own boxes.
    QSize BoxSize() const {
        const QStyle* style = mParentPlot->style();
        return {style->pixelMetric(QStyle::PM_IndicatorWidth),
                style->pixelMetric(QStyle::PM_IndicatorHeight)};
    }
    static constexpr int kBoxGap = 4;

    // Box, gap, icon, padding, text and margins side by side, as tall as the tallest of the three:
    // a 13 by 13 box, a 32 by 18 icon, padding 7, a 50 by 15 text and no margins give 106 by 18.
    QSize minimumOuterSizeHint() const override {
        const QSize icon = mParentLegend->iconSize();
        const QSize box = BoxSize();
        const QRect text = QFontMetrics(mFont).boundingRect(0, 0, 0, icon.height(), Qt::TextDontClip,
                                                            model_.Series(number_).Title());
        return {box.width() + kBoxGap + icon.width() + mParentLegend->iconTextPadding() + text.width() +
                    mMargins.left() + mMargins.right(),
                std::max({text.height(), icon.height(), box.height()}) + mMargins.top() + mMargins.bottom()};
    }

    void draw(QCPPainter* painter) override {
        const ChartSeries& s = model_.Series(number_);
        const QSize icon = mParentLegend->iconSize();
        const QSize box = BoxSize();
        const int height = std::max(icon.height(), box.height());
        QStyleOptionButton option;
        // The box is centred in the taller of icon and box: heights 18 and 13 put it 2 pixels
        // down, the odd pixel going below.
        option.rect = QRect(QPoint(mRect.x(), mRect.y() + (height - box.height()) / 2), box);
        option.state = QStyle::State_Enabled | (s.Active() ? QStyle::State_On : QStyle::State_Off);
        option.palette = mParentPlot->palette();
        // save and restore around the style call keep any pen, brush or state it sets from
        // reaching the icon.
        painter->save();
        mParentPlot->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter, mParentPlot);
        painter->restore();

        const QRect iconRect(QPoint(option.rect.right() + 1 + kBoxGap, mRect.y()), icon);
        const QColor colour = s.DrawColour();
        painter->save();
        // The clip keeps a wide pen or the cross mark inside the icon, off the box and the text.
        painter->setClipRect(iconRect, Qt::IntersectClip);
        const QPointF centre = QRectF(iconRect).center();
        if (s.Kind() == SeriesKind::Point) {
            const QCPScatterStyle mark(QCPScatterStyle::ssCross, colour, 6);
            mark.applyTo(painter, QPen(colour));
            mark.drawShape(painter, centre);
        } else {
            painter->setPen(QPen(colour, s.PenWidth(), s.PenStyle()));
            // QRect::right() is one short of left plus width, so + 1 runs the line across the
            // whole icon.
            painter->drawLine(QLineF(iconRect.left(), centre.y(), iconRect.right() + 1, centre.y()));
        }
        painter->restore();

        painter->setFont(mFont);
        painter->setPen(QPen(mTextColor));
        const QRect text =
            painter->fontMetrics().boundingRect(0, 0, 0, icon.height(), Qt::TextDontClip, s.Title());
        // The text box is at least as tall as box and icon, so AlignVCenter centres the title on
        // them.
        painter->drawText(iconRect.right() + 1 + mParentLegend->iconTextPadding(), mRect.y(), text.width(),
                          std::max(text.height(), height), Qt::TextDontClip | Qt::AlignVCenter, s.Title());
    }

  private:
    const ChartModel& model_;
    int number_;
};

}  // namespace

// shown_ and marks_ get one slot more than there are series, so a series number indexes them
// directly; the linear ticker starts as the plain one.
ChartWidget::ChartWidget(ChartModel& model, QWidget* parent)
    : ScreenPlot(parent),
      model_(model),
      shown_(ChartModel::kSeriesCount + 1),
      marks_(ChartModel::kSeriesCount + 1, nullptr),
      logTicker_(new QCPAxisTickerLog),
      plainTicker_(new QCPAxisTicker),
      linearTicker_(plainTicker_) {
    setObjectName(QStringLiteral("Chart1"));
    logTicker_->setLogBase(10);
    // Eight sub ticks mark 2 through 9 within each decade.
    logTicker_->setSubTickCount(8);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        // Plain numbers ("30000", "0.5"), never the exponent form.
        axis->setNumberFormat(QStringLiteral("g"));
        axis->setNumberPrecision(10);
    }
    xAxis->grid()->setSubGridVisible(true);
    legend->setVisible(false);
    setFocusPolicy(Qt::NoFocus);
    // The store's graphs take their points in UpdateGraphData only, which says so.
    KeepUnchangedLayers();
    connect(&model_, &ChartModel::Changed, this, &ChartWidget::OnModelChanged);
    // Also when the plot repaints on its own (resize, zoom): the reduction follows the range.
    connect(this, &QCustomPlot::beforeReplot, this, &ChartWidget::UpdateGraphData);
    Refresh();
}

void ChartWidget::SetDisplayState(const ChartDisplayState* display) {
    // display_ is not owned and may be null; SyncMark then shows no marks.
    display_ = display;
    Refresh();
}

void ChartWidget::OnModelChanged() {
    // A burst of Changed signals makes one queued Refresh; the flag drops when that call runs.
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshQueued_ = false;
            // A Refresh run in between may have taken the changes already, so this refreshes only
            // what is still pending.
            if (model_.HasChanges()) Refresh();
        },
        Qt::QueuedConnection);
}

void ChartWidget::SetBottomTicker(QSharedPointer<QCPAxisTicker> ticker) {
    // A null ticker brings back the plain one; it serves only a linear bottom axis without a
    // ticker of its own.
    linearTicker_ = ticker ? ticker : plainTicker_;
    Refresh();
}

void ChartWidget::SetAxisTickers(QSharedPointer<QCPAxisTicker> bottom, QSharedPointer<QCPAxisTicker> left) {
    // This ticker, when set, wins on both scales (see SyncAxes); a null one hands the bottom axis
    // back to the log or linear ticker. A null left ticker leaves the left axis's ticker as it is.
    ownBottomTicker_ = bottom;
    if (left) yAxis->setTicker(left);
    Refresh();
}

void ChartWidget::Refresh() {
    // Taken first, so a change made while this runs asks for the next refresh.
    model_.TakeChanges();
    SyncAxes();
    for (int n : model_.DrawOrder()) SyncSeries(model_.Series(n));
    for (int n = 1; n <= ChartModel::kSeriesCount; ++n) SyncMark(model_.Series(n));
    if (legendCheckBoxes_) SyncCheckBoxLegend();
    // Graphs go onto their layer in drawing order: later ones are drawn on top. Moving one marks
    // the layer's buffer for drawing again, so only a changed order moves them.
    std::vector<QCPLayerable*> order;
    for (int n : model_.DrawOrder()) {
        if (!shown_[n].graph) continue;
        order.push_back(shown_[n].graph);
        for (const OwnColourGraphs& own : shown_[n].ownColours)
            for (QCPGraph* graph : {own.strokes, own.marks})
                if (graph) order.push_back(graph);
    }
    std::vector<QCPLayerable*> onLayer;
    // The wanted order is compared with the graphs now on the main layer; only on a mismatch is
    // each graph set on the layer again, in order, moving it after the ones set before it.
    for (QCPLayerable* child : layer(QStringLiteral("main"))->children())
        if (qobject_cast<QCPGraph*>(child) != nullptr) onLayer.push_back(child);
    if (onLayer != order)
        for (QCPLayerable* graph : order) graph->setLayer(QStringLiteral("main"));
    replot();
}

void ChartWidget::SyncAxes() {
    const ChartAxis& bottom = model_.BottomAxis();
    const ChartAxis& left = model_.LeftAxis();
    if (bottom.Logarithmic()) {
        xAxis->setScaleType(QCPAxis::stLogarithmic);
        // A ticker of the caller's own goes before the built-in ones on either scale.
        xAxis->setTicker(ownBottomTicker_ ? ownBottomTicker_ : logTicker_);
        // A logarithmic axis cannot reach zero: a minimum below kLogFloor becomes kLogFloor, and a
        // maximum below ten times it becomes ten times it.
        xAxis->setRange(std::max(bottom.Minimum(), kLogFloor), std::max(bottom.Maximum(), 10 * kLogFloor));
    } else {
        xAxis->setScaleType(QCPAxis::stLinear);
        xAxis->setTicker(ownBottomTicker_ ? ownBottomTicker_ : linearTicker_);
        xAxis->setRange(bottom.Minimum(), bottom.Maximum());
    }
    xAxis->setLabel(bottom.TitleVisible() ? bottom.Title() : QString());
    yAxis->setScaleType(left.Logarithmic() ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    yAxis->setRange(left.Minimum(), left.Maximum());
    yAxis->setLabel(left.TitleVisible() ? left.Title() : QString());

    axisRect()->setBackground(QBrush(model_.BackColour()));
    // The grid colour is the frequency axis's grid and minor grid; the level axis keeps its grey.
    const QPen gridPen(model_.GridColour(), 0, Qt::DotLine);
    xAxis->grid()->setPen(gridPen);
    xAxis->grid()->setSubGridPen(gridPen);
    const QPen levelGridPen(QColor(128, 128, 128), 0, Qt::DotLine);
    yAxis->grid()->setPen(levelGridPen);
    yAxis->grid()->setSubGridPen(levelGridPen);
}

void ChartWidget::SyncSeries(const ChartSeries& series) {
    Shown& shown = shown_[series.Number()];
    // An inactive or empty series keeps no graphs; resetting Shown also forgets its revision, so
    // showing it again fills the graph anew.
    if (!series.Active() || series.IsEmpty()) {
        RemoveOwnColourGraphs(shown);
        if (shown.graph) {
            removeGraph(shown.graph);
            shown = Shown{};
        }
        return;
    }
    if (!shown.graph) {
        shown.graph = addGraph(xAxis, yAxis);
        shown.graph->setObjectName(QStringLiteral("Series%1").arg(series.Number()));
        shown.columns = 0;  // forces the first fill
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
    SyncOwnColours(series, shown);
}

void ChartWidget::RemoveOwnColourGraphs(Shown& shown) {
    for (const OwnColourGraphs& own : shown.ownColours)
        for (QCPGraph* graph : {own.strokes, own.marks})
            if (graph) removeGraph(graph);
    shown.ownColours.clear();
    shown.ownColoursRevision = 0;
}

void ChartWidget::SyncOwnColours(const ChartSeries& series, Shown& shown) {
    if (!series.HasOwnColours()) {
        RemoveOwnColourGraphs(shown);
        return;
    }
    const bool line = series.Kind() == SeriesKind::Line;
    // The graphs are rebuilt only when there are none or the data revision moved on; their pens
    // and marks below are set on every call, since width and style can change without new data.
    if (shown.ownColours.empty() || shown.ownColoursRevision != series.DataRevision()) {
        // Few points have a colour of their own: they are handed over whole, never reduced.
        struct Points {
            QColor colour;
            QVector<QCPGraphData> strokes, marks;
            int last = -2;  // the last point of the strokes
        };
        std::vector<Points> byColour;
        const int count = series.Count();
        for (int i = 0; i < count; ++i) {
            const QColor colour = series.OwnColourAt(i);
            if (!colour.isValid()) continue;
            // Grouped by a linear search, in order of first appearance.
            auto it = std::find_if(byColour.begin(), byColour.end(),
                                   [&](const Points& p) { return p.colour == colour; });
            if (it == byColour.end()) it = byColour.insert(byColour.end(), Points{colour, {}, {}});
            const double x = series.XValue(i);
            const double y = series.YValue(i);
            it->marks.append(QCPGraphData(x, y));
            if (!line) continue;
            // The stroke from the point before; a run of such points is one line.
            if (it->last != i - 1 && i > 0) {
                const double before = series.XValue(i - 1);
                if (!it->strokes.isEmpty())
                    it->strokes.append(QCPGraphData(before, std::numeric_limits<double>::quiet_NaN()));
                it->strokes.append(QCPGraphData(before, series.YValue(i - 1)));
            }
            it->strokes.append(QCPGraphData(x, y));
            it->last = i;
        }
        RemoveOwnColourGraphs(shown);
        for (Points& points : byColour) {
            OwnColourGraphs own{points.colour};
            auto make = [&](const QString& role, const QVector<QCPGraphData>& data) {
                QCPGraph* graph = addGraph(xAxis, yAxis);
                graph->setObjectName(QStringLiteral("Series%1%2").arg(series.Number()).arg(role));
                // Own-colour graphs stay out of the legend; the main graph stands for the series
                // there.
                graph->removeFromLegend();
                graph->data()->set(data, true);
                return graph;
            };
            if (line && !points.strokes.isEmpty())
                own.strokes = make(QStringLiteral("OwnStrokes"), points.strokes);
            // The marks graph is made for every colour, so own.marks is never null below; a point
            // series gets only this one.
            own.marks = make(QStringLiteral("OwnMarks"), points.marks);
            shown.ownColours.push_back(own);
        }
        shown.ownColoursRevision = series.DataRevision();
    }
    for (const OwnColourGraphs& own : shown.ownColours) {
        if (own.strokes) {
            own.strokes->setLineStyle(QCPGraph::lsLine);
            own.strokes->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
            own.strokes->setPen(QPen(own.colour, series.PenWidth(), series.PenStyle()));
        }
        own.marks->setLineStyle(QCPGraph::lsNone);
        own.marks->setPen(QPen(own.colour, series.PenWidth()));
        // A line's own-colour points get filled discs over their strokes; a point series' get
        // crosses like its main graph.
        own.marks->setScatterStyle(line ? QCPScatterStyle(QCPScatterStyle::ssDisc, own.colour, own.colour, 5)
                                        : QCPScatterStyle(QCPScatterStyle::ssCross, own.colour, 6));
    }
}

void ChartWidget::SyncMark(const ChartSeries& series) {
    QCPItemText*& item = marks_[series.Number()];
    const SeriesMarks& marks = series.Marks();
    const QString text = display_ ? display_->MarkText(series.Number(), 0) : QString();
    // Only the first point carries a mark, and only when its text is not empty and the point is
    // not null.
    const bool shown =
        marks.Visible && series.Active() && !series.IsEmpty() && !text.isEmpty() && !series.IsNull(0);
    if (!shown) {
        if (item) removeItem(item);
        item = nullptr;
        return;
    }
    if (!item) {
        item = new QCPItemText(this);
        item->setObjectName(QStringLiteral("Series%1Mark").arg(series.Number()));
        item->position->setType(QCPItemPosition::ptPlotCoords);
    }
    item->position->setCoords(series.XValue(0), series.YValue(0));
    item->setText(text);
    item->setColor(marks.FontColour);
    QFont font = item->font();
    font.setPointSize(marks.FontSize);
    item->setFont(font);
    item->setPen(marks.FrameVisible ? QPen(marks.FontColour) : QPen(Qt::NoPen));
    item->setRotation(-marks.Angle);
    item->setTextAlignment(marks.Alignment);
    // The mark sits the arrow's length above the point, or below it for a negative length; with a
    // left-aligned text it starts at the point's x, so a caption at the chart's left edge stays in view.
    const int gap = std::abs(marks.ArrowLength);
    // Left wins when both left and right are set; neither gives a centred text.
    const Qt::Alignment horizontal = marks.Alignment & Qt::AlignLeft    ? Qt::AlignLeft
                                     : marks.Alignment & Qt::AlignRight ? Qt::AlignRight
                                                                        : Qt::AlignHCenter;
    // The padding makes the gap: an ArrowLength of -10 hangs the text from the point by its top
    // with 10 pixels of padding above, so it starts 10 pixels below; +10 stands it on the point
    // with 10 pixels below.
    if (marks.ArrowLength < 0) {
        item->setPositionAlignment(horizontal | Qt::AlignTop);
        item->setPadding(QMargins(0, gap, 0, 0));
    } else {
        item->setPositionAlignment(horizontal | Qt::AlignBottom);
        item->setPadding(QMargins(0, 0, 0, gap));
    }
}

void ChartWidget::UseLegendCheckBoxes() {
    // A one-way switch: a second call does nothing, and the legend's visibility is left to the
    // caller.
    if (legendCheckBoxes_) return;
    legendCheckBoxes_ = true;
    // The entries are the legend's own from now on, one for each series with points.
    setAutoAddPlottableToLegend(false);
    legend->clearItems();
    connect(
        this, &QCustomPlot::legendClick, this,
        [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent* event) { OnLegendClick(item, event); });
    Refresh();
}

void ChartWidget::SyncCheckBoxLegend() {
    // Hidden series keep their entries, so they can be shown again.
    std::vector<int> wanted;
    for (int n : model_.DrawOrder())
        if (!model_.Series(n).IsEmpty()) wanted.push_back(n);
    // Entries are rebuilt only when the series with points, or their order, changed.
    if (wanted == legendSeries_) return;
    legend->clearItems();
    for (int n : wanted) legend->addItem(new SeriesLegendItem(legend, model_, n));
    legendSeries_ = wanted;
}

QCPAbstractLegendItem* ChartWidget::LegendItemOf(int seriesNumber) const {
    // Linear search over the entries; nullptr when the series has none, as an empty series does.
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto* entry = dynamic_cast<SeriesLegendItem*>(legend->item(i));
        if (entry != nullptr && entry->Number() == seriesNumber) return entry;
    }
    return nullptr;
}

void ChartWidget::OnLegendClick(QCPAbstractLegendItem* item, QMouseEvent* event) {
    auto* entry = dynamic_cast<SeriesLegendItem*>(item);
    if (entry == nullptr || event->button() != Qt::LeftButton) return;
    ChartSeries& series = model_.Series(entry->Number());
    // A left click toggles the series; its entry stays, showing an unticked box.
    series.SetActive(!series.Active());
    Refresh();
}

QCPItemText* ChartWidget::MarkOf(int seriesNumber) const {
    if (seriesNumber < 1 || seriesNumber > ChartModel::kSeriesCount) return nullptr;
    return marks_[seriesNumber];
}

void ChartWidget::UpdateGraphData() {
    // Enough columns for the widest plot area this widget can have.
    const int columns = std::max(1, static_cast<int>(std::ceil(width() * devicePixelRatioF())));
    const QCPRange range = xAxis->range();
    const bool logarithmic = xAxis->scaleType() == QCPAxis::stLogarithmic;
    for (int n = 1; n <= ChartModel::kSeriesCount; ++n) {
        Shown& shown = shown_[n];
        if (!shown.graph) continue;
        const ChartSeries& series = model_.Series(n);
        // Reduced means more than four points per column at the last fill; only a reduced graph
        // depends on range, scale and width. A series of 1000 points filled at 800 columns went in
        // whole, so zooming leaves it alone.
        const bool reduced = series.Count() > 4 * shown.columns;
        // A columns of 0 marks a graph never filled.
        if (shown.columns != 0 && shown.revision == series.DataRevision() &&
            (!reduced ||
             (shown.columns == columns && shown.range == range && shown.logarithmic == logarithmic)))
            continue;
        FillGraph(series, shown.graph, columns);
        // Follows every refill: a graph's layer key takes only its point count and end points,
        // which a refill can leave unchanged.
        GraphDataChanged();
        shown.revision = series.DataRevision();
        shown.range = range;
        shown.logarithmic = logarithmic;
        shown.columns = columns;
    }
}

namespace {

// The left edge of pixel column `column` of `columns` over the range (its right edge for
// column == columns), spaced as the axis is.
double ColumnEdge(const QCPRange& range, bool logarithmic, int column, int columns) {
    // Evenly spaced in t, geometrically on a log axis: over 10 .. 1000 with two columns, the
    // middle edge is 100 on a log axis and 505 on a linear one.
    const double t = static_cast<double>(column) / columns;
    return logarithmic ? range.lower * std::pow(range.upper / range.lower, t)
                       : range.lower + (range.upper - range.lower) * t;
}

}  // namespace

void ChartWidget::FillGraph(const ChartSeries& series, QCPGraph* graph, int columns) const {
    const int count = series.Count();
    QVector<QCPGraphData> data;
    // A dense trace fills its columns with vertical strokes; smoothing them costs a third of the
    // repaint and changes nothing that can be seen.
    graph->setAntialiased(count <= 4 * columns);
    // Up to four points a column, the series goes in whole whatever the range, so UpdateGraphData
    // need not refill it on zoom.
    if (count <= 4 * columns) {
        data.reserve(count);
        series.ForEachPoint([&](double x, double y) { data.append(QCPGraphData(x, y)); });
        // Already in x order with equal x in insertion order; a NaN level leaves a gap in the line.
        graph->data()->set(data, true);
        return;
    }
    // A table series is never laid out point by point; see FillTableGraph.
    if (series.Table()) {
        FillTableGraph(*series.Table(), graph, columns);
        return;
    }

    const auto& xs = series.XValues();
    const auto& ys = series.YValues();
    const QCPRange range = xAxis->range();
    // A range with lower <= 0 is cut as linear, since ColumnEdge's power of upper / lower needs a
    // positive lower.
    const bool logarithmic = xAxis->scaleType() == QCPAxis::stLogarithmic && range.lower > 0;
    // The visible points plus one on either side, so lines run to the plot's edges.
    const int first = std::max(0, series.LowerBound(range.lower) - 1);
    // last is one past the last point at or below upper, plus one more for the point beyond it,
    // capped at count.
    const int last = std::min(
        count, static_cast<int>(std::upper_bound(xs.begin(), xs.end(), range.upper) - xs.begin()) + 1);
    auto boundary = [&](int column) { return ColumnEdge(range, logarithmic, column, columns); };

    data.reserve(4 * columns + 16);
    int column = 0;
    // next is the right edge of the current column.
    double next = boundary(1);
    int binFirst = -1, binMin = -1, binMax = -1, binLast = -1;
    auto flush = [&] {
        if (binFirst < 0) return;
        int picks[4] = {binFirst, binMin, binMax, binLast};
        // Sorting the picks by index keeps the points in x order; a point that is several picks at
        // once, as a column's only point is all four, goes in once.
        std::sort(picks, picks + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || picks[k] != picks[k - 1]) data.append(QCPGraphData(xs[picks[k]], ys[picks[k]]));
        binFirst = -1;
    };
    for (int i = first; i < last; ++i) {
        const double x = xs[i];
        // A point outside the range, at most one on each side, goes in unreduced.
        if (x < range.lower || x > range.upper) {
            flush();
            data.append(QCPGraphData(x, ys[i]));
            continue;
        }
        // The loop skips empty columns; a point exactly on an edge belongs to the column to its
        // right.
        if (x >= next) {
            flush();
            while (x >= next && column < columns) next = boundary(++column + 1);
        }
        const double y = ys[i];
        if (std::isnan(y)) {
            flush();
            data.append(QCPGraphData(x, y));  // the gap stays a gap
            continue;
        }
        if (binFirst < 0) {
            binFirst = binMin = binMax = binLast = i;
            continue;
        }
        binLast = i;
        // Strict comparisons keep the earliest of equal levels.
        if (y < ys[binMin]) binMin = i;
        if (y > ys[binMax]) binMax = i;
    }
    flush();
    graph->data()->set(data, true);
}

QCPGraph* ChartWidget::GraphOf(int seriesNumber) const {
    if (seriesNumber < 1 || seriesNumber > ChartModel::kSeriesCount) return nullptr;
    return shown_[seriesNumber].graph;
}

std::vector<QCPGraph*> ChartWidget::OwnColourGraphsOf(int seriesNumber) const {
    std::vector<QCPGraph*> graphs;
    if (seriesNumber < 1 || seriesNumber > ChartModel::kSeriesCount) return graphs;
    for (const OwnColourGraphs& own : shown_[seriesNumber].ownColours)
        for (QCPGraph* graph : {own.strokes, own.marks})
            if (graph) graphs.push_back(graph);
    return graphs;
}

int ChartWidget::ShownGraphCount() const {
    return static_cast<int>(
        std::count_if(shown_.begin(), shown_.end(), [](const Shown& s) { return s.graph; }));
}

// A table's points are computed, never laid out: a long one hands the graph only the points its
// pixel columns show.
void ChartWidget::FillTableGraph(const TablePoints& table, QCPGraph* graph, int columns) const {
    // Same column edges as FillGraph; ColumnPicks returns indices in x order, and each picked
    // point's x and level are computed here.
    const QCPRange range = xAxis->range();
    const bool logarithmic = xAxis->scaleType() == QCPAxis::stLogarithmic && range.lower > 0;
    std::vector<double> bounds(static_cast<std::size_t>(columns) + 1);
    for (int c = 0; c <= columns; ++c)
        bounds[static_cast<std::size_t>(c)] = ColumnEdge(range, logarithmic, c, columns);
    QVector<QCPGraphData> data;
    for (const std::int64_t i : table.ColumnPicks(range.lower, range.upper, bounds))
        data.append(QCPGraphData(table.X(i), table.Y(i)));
    graph->data()->set(data, true);
}

}  // namespace quorvel
