#include "results/ui/chart_overlay_painter.h"

#include <qcustomplot.h>
#include <QFontMetrics>
#include <QPainter>

#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/chart/ui/chart_layer_keys.h"
#include "platform/chart/ui/chart_widget.h"
#include "results/ui/chart_tickers.h"

namespace quorvel {

namespace {

// The strokes of the overlay passes on the chart's painter.
class PainterCanvas : public OverlayCanvas {
  public:
    explicit PainterCanvas(QPainter& painter) : p_(painter) {}
    void Line(QPointF from, QPointF to, const QColor& colour, Qt::PenStyle style, int width) override {
        p_.setPen(QPen(colour, width, style));
        p_.drawLine(from, to);
    }
    void Circle(QPointF centre, double radius, const QColor& pen, int width, const QColor& fill) override {
        p_.setPen(QPen(pen, width));
        p_.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        p_.drawEllipse(centre, radius, radius);
        p_.setBrush(Qt::NoBrush);
    }
    void Polygon(const std::vector<QPointF>& points, const QColor& colour, Qt::PenStyle style,
                 int width) override {
        p_.setPen(QPen(colour, width, style));
        p_.setBrush(Qt::NoBrush);
        p_.drawPolyline(points.data(), int(points.size()));
    }
    void Text(QPointF topLeft, const QString& text, const QColor& colour, int pointSize) override {
        // One font per size for the whole pass: making fonts per text costs more than drawing.
        if (pointSize != fontSize_) {
            fontSize_ = pointSize;
            QFont font(QStringLiteral("Arial"));
            font.setPointSize(pointSize);
            p_.setFont(font);
            ascent_ = QFontMetrics(font).ascent();
        }
        p_.setPen(colour);
        p_.drawText(QPointF(topLeft.x(), topLeft.y() + ascent_), text);
    }

    void CentredText(QPointF topCentre, const QString& text, const QColor& colour, int pointSize) override {
        Text(topCentre, QString(), colour, pointSize);  // sets the font
        const double width = p_.fontMetrics().horizontalAdvance(text);
        p_.drawText(QPointF(topCentre.x() - width / 2, topCentre.y() + ascent_), text);
    }

  private:
    int fontSize_ = 0;
    int ascent_ = 0;
    QPainter& p_;
};

// The canvas of a pass as the passes see it: peak marks drawn before anything else waits for
// their turn, so that the drawing order stays as the passes give it.
class FlushingCanvas : public OverlayCanvas {
  public:
    FlushingCanvas(OverlayCanvas& canvas, ChartOverlayPainter& owner) : canvas_(canvas), owner_(owner) {}
    void Line(QPointF from, QPointF to, const QColor& colour, Qt::PenStyle style, int width) override {
        owner_.FlushPeakMarks();
        canvas_.Line(from, to, colour, style, width);
    }
    void Circle(QPointF centre, double radius, const QColor& pen, int width, const QColor& fill) override {
        owner_.FlushPeakMarks();
        canvas_.Circle(centre, radius, pen, width, fill);
    }
    void Polygon(const std::vector<QPointF>& points, const QColor& colour, Qt::PenStyle style,
                 int width) override {
        owner_.FlushPeakMarks();
        canvas_.Polygon(points, colour, style, width);
    }
    void Text(QPointF topLeft, const QString& text, const QColor& colour, int pointSize) override {
        owner_.FlushPeakMarks();
        canvas_.Text(topLeft, text, colour, pointSize);
    }
    void CentredText(QPointF topCentre, const QString& text, const QColor& colour, int pointSize) override {
        owner_.FlushPeakMarks();
        canvas_.CentredText(topCentre, text, colour, pointSize);
    }

  private:
    OverlayCanvas& canvas_;
    ChartOverlayPainter& owner_;
};

// A pass drawn into a key instead of pixels: the same calls give the same key.
class HashingCanvas : public OverlayCanvas {
  public:
    void Line(QPointF from, QPointF to, const QColor& colour, Qt::PenStyle style, int width) override {
        key.Add(1);
        key.Add(from);
        key.Add(to);
        key.Add(colour);
        key.Add(int(style));
        key.Add(width);
    }
    void Circle(QPointF centre, double radius, const QColor& pen, int width, const QColor& fill) override {
        key.Add(2);
        key.Add(centre);
        key.Add(radius);
        key.Add(pen);
        key.Add(width);
        key.Add(fill);
    }
    void Polygon(const std::vector<QPointF>& points, const QColor& colour, Qt::PenStyle style,
                 int width) override {
        key.Add(3);
        for (const QPointF& p : points) key.Add(p);
        key.Add(colour);
        key.Add(int(style));
        key.Add(width);
    }
    void Text(QPointF topLeft, const QString& text, const QColor& colour, int pointSize) override {
        key.Add(4);
        key.Add(topLeft);
        key.Add(text);
        key.Add(colour);
        key.Add(pointSize);
    }
    void CentredText(QPointF topCentre, const QString& text, const QColor& colour, int pointSize) override {
        key.Add(5);
        key.Add(topCentre);
        key.Add(text);
        key.Add(colour);
        key.Add(pointSize);
    }
    ContentKey key;
};

// A peak mark's circle drawn once into an image (the same strokes as Circle, on whole pixels), to
// be copied where a crowd of marks stands.
constexpr int kStampReach = 6;  // a mark paints nothing farther from its centre

QImage PeakMarkStamp(const QColor& colour, const QColor& back) {
    QImage stamp(2 * kStampReach + 1, 2 * kStampReach + 1, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    QPainter painter(&stamp);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PainterCanvas(painter).Circle({double(kStampReach), double(kStampReach)}, 3, colour, 2, back);
    return stamp;
}

}  // namespace

// One overlay pass on a layer of its own: 0 beneath the traces, 1 above them, 2 the marks drawn
// between repaints.
class ChartOverlayLayer : public QCPLayerable, public ChartContentKey {
  public:
    ChartOverlayLayer(ChartOverlayPainter& owner, QCustomPlot* plot, const QString& layer, int pass)
        : QCPLayerable(plot, layer), owner_(owner), pass_(pass) {}
    quint64 ContentKey() const override { return owner_.PassKey(pass_); }

  protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(false); }
    void draw(QCPPainter* painter) override { owner_.PaintPass(painter, pass_); }

  private:
    ChartOverlayPainter& owner_;
    int pass_;
};

ChartOverlayPainter::ChartOverlayPainter(ChartWidget& plot, const ChartModel& chart, const ChartMarks& marks,
                                         const ChartViewState& view, const FrequencyTicker* ticker)
    : QObject(&plot), plot_(plot), chart_(chart), marks_(marks), view_(view), ticker_(ticker) {
    plot_.addLayer(QStringLiteral("marksBeneath"), plot_.layer(QStringLiteral("grid")),
                   QCustomPlot::limAbove);
    plot_.addLayer(QStringLiteral("marksAbove"), plot_.layer(QStringLiteral("main")), QCustomPlot::limAbove);
    // The marks beneath the traces and those over them each have a buffer of their own: a repaint
    // that changes only marks draws the traces no more. The marks drawn between repaints follow
    // the pass over the traces in its layer.
    plot_.layer(QStringLiteral("marksBeneath"))->setMode(QCPLayer::lmBuffered);
    plot_.layer(QStringLiteral("marksAbove"))->setMode(QCPLayer::lmBuffered);
    new ChartOverlayLayer(*this, &plot_, QStringLiteral("marksBeneath"), 0);
    new ChartOverlayLayer(*this, &plot_, QStringLiteral("marksAbove"), 1);
    new ChartOverlayLayer(*this, &plot_, QStringLiteral("marksAbove"), 2);
    // A full repaint erases the marks drawn since the last one.
    connect(&plot_, &QCustomPlot::beforeReplot, this, [this] {
        if (transient_.empty()) return;
        transient_.clear();
        ++transientGeneration_;
    });
}

OverlayScene ChartOverlayPainter::Scene() const {
    OverlayScene s;
    s.chart = &chart_;
    s.marks = &marks_;
    const QRect r = plot_.axisRect()->rect();
    s.map.plot = QRectF(r);
    s.map.xMin = plot_.xAxis->range().lower;
    s.map.xMax = plot_.xAxis->range().upper;
    s.map.yMin = plot_.yAxis->range().lower;
    s.map.yMax = plot_.yAxis->range().upper;
    s.map.logX = plot_.xAxis->scaleType() == QCPAxis::stLogarithmic;
    if (ticker_) s.bottomTicks = ticker_->LastTicks();
    s.minText = BottomAxisLabelText(s.map.xMin, view_.KhzMhzTicked);
    s.maxText = BottomAxisLabelText(s.map.xMax, view_.KhzMhzTicked);
    s.axisLinePy = r.bottom();
    boxes_->FillScene(s);
    return s;
}

void ChartOverlayPainter::PaintPass(QCPPainter* painter, int pass) {
    PainterCanvas canvas(*painter);
    FlushingCanvas passCanvas(canvas, *this);
    const OverlayScene scene = Scene();
    activeCanvas_ = &canvas;
    activePainter_ = painter;
    activeMap_ = scene.map;
    // The plot, the band of the frequency axis's labels for the edge labels, and everything above
    // the plot for the labels of marks near its top.
    const QRect plot = plot_.axisRect()->rect();
    painter->setClipRect(plot.adjusted(-80, -plot.top(), 80, 40));
    if (pass == 0)
        DrawBeforeSeries(passCanvas, scene, *peaks_);
    else if (pass == 1)
        DrawAfterSeries(passCanvas, scene, *peaks_);
    else
        for (const auto& mark : transient_) mark(passCanvas, scene.map);
    FlushPeakMarks();
    activeCanvas_ = nullptr;
    activePainter_ = nullptr;
}

quint64 ChartOverlayPainter::PassKey(int pass) {
    if (pass == 2) return transientGeneration_;
    // The pass run into a key: it draws from the marks, the peak lists, the boxes and the axes.
    HashingCanvas hashing;
    FlushingCanvas passCanvas(hashing, *this);
    const OverlayScene scene = Scene();
    activeCanvas_ = &hashing;
    activeMap_ = scene.map;
    hashingKey_ = &hashing.key;
    hashing.key.Add(QRectF(plot_.axisRect()->rect()));
    if (pass == 0)
        DrawBeforeSeries(passCanvas, scene, *peaks_);
    else
        DrawAfterSeries(passCanvas, scene, *peaks_);
    FlushPeakMarks();
    hashingKey_ = nullptr;
    activeCanvas_ = nullptr;
    return hashing.key.Value();
}

void ChartOverlayPainter::FlushPeakMarks() {
    if (pendingPeaks_.empty() || activeCanvas_ == nullptr) return;
    std::vector<PendingPeakMark> marks;
    marks.swap(pendingPeaks_);
    if (hashingKey_ != nullptr) {
        // A key of the pass: the marks and their look are what they would draw.
        hashingKey_->Add(6);
        hashingKey_->Add(pendingLook_.colour);
        hashingKey_->Add(pendingLook_.back);
        hashingKey_->Add(pendingLook_.numbers);
        for (const PendingPeakMark& p : marks) {
            hashingKey_->Add(p.khz);
            hashingKey_->Add(p.level);
            hashingKey_->Add(p.number);
        }
        return;
    }
    // More marks than the plot has pixel columns: they stand in crowds (a trace where every point is
    // a peak), so each is drawn on the whole pixel nearest its centre, and of the marks on one
    // pixel only the last, which would cover the others (drawing them all took seconds).
    const bool raster =
        activePainter_ != nullptr && !activePainter_->modes().testFlag(QCPPainter::pmVectorized) &&
        activePainter_->device() != nullptr && activePainter_->device()->devicePixelRatioF() == 1.0;
    if (raster && double(marks.size()) > activeMap_.plot.width()) {
        DrawCrowdedPeakMarks(marks, pendingLook_);
        return;
    }
    const PeakMarkLook& look = pendingLook_;
    for (const PendingPeakMark& p : marks)
        quorvel::DrawPeakMark(*activeCanvas_, activeMap_, p.number, look.colour, look.back, look.numbers,
                              p.khz, p.level);
}

void ChartOverlayPainter::DrawCrowdedPeakMarks(const std::vector<PendingPeakMark>& marks,
                                               const PeakMarkLook& look) {
    std::vector<QPoint> at(marks.size());
    std::unordered_map<std::uint64_t, std::size_t> lastOnPixel;
    lastOnPixel.reserve(marks.size() / 4);
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const double px = activeMap_.Px(marks[k].khz), py = activeMap_.Py(marks[k].level);
        if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > 1e6 || std::abs(py) > 1e6) {
            at[k] = QPoint(INT_MIN, INT_MIN);
            continue;
        }
        at[k] = QPoint(int(std::lround(px)), int(std::lround(py)));
        lastOnPixel[(std::uint64_t(std::uint32_t(at[k].x())) << 32) | std::uint32_t(at[k].y())] = k;
    }
    const QImage stamp = PeakMarkStamp(look.colour, look.back);
    for (std::size_t k = 0; k < marks.size(); ++k) {
        if (at[k].x() == INT_MIN) continue;
        const auto last =
            lastOnPixel.find((std::uint64_t(std::uint32_t(at[k].x())) << 32) | std::uint32_t(at[k].y()));
        if (last->second != k) continue;
        activePainter_->drawImage(at[k] - QPoint(kStampReach, kStampReach), stamp);
        if (look.numbers)
            activeCanvas_->Text(QPointF(at[k].x(), at[k].y() - 15), QString::number(marks[k].number),
                                look.colour, 10);
    }
}

void ChartOverlayPainter::AddTransient(std::function<void(OverlayCanvas&, const PixelMapping&)> mark) {
    if (activeCanvas_) {
        FlushPeakMarks();
        // Called from a repaint pass (the peak drawing): straight onto its canvas.
        mark(*activeCanvas_, activeMap_);
        return;
    }
    transient_.push_back(std::move(mark));
    ++transientGeneration_;
    // A chart not on screen has no buffers to draw into; the repaint it gets when it is shown would
    // erase the mark anyway, as every repaint does.
    if (!plot_.isVisible() || layerReplotQueued_) return;
    // The layer is drawn again once the marks drawn together are all in (the peak lists draw all
    // their marks at once): drawn again for each, it drew every mark before it again.
    layerReplotQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            layerReplotQueued_ = false;
            // None left: a repaint since erased them and drew the layer.
            if (!transient_.empty() && plot_.isVisible()) plot_.layer(QStringLiteral("marksAbove"))->replot();
        },
        Qt::QueuedConnection);
}

void ChartOverlayPainter::DrawPeakMark(int number, const QColor& colour, double khz, double level) {
    const QColor back = chart_.BackColour();
    const bool numbers = marks_.ShowPeakNumbers;
    if (activeCanvas_) {
        // In a repaint pass: drawn with the marks of the same look that follow it (FlushPeakMarks).
        const PeakMarkLook look{colour, back, numbers};
        if (!pendingPeaks_.empty() && !(look == pendingLook_)) FlushPeakMarks();
        pendingLook_ = look;
        pendingPeaks_.push_back({khz, level, number});
        return;
    }
    AddTransient([=](OverlayCanvas& c, const PixelMapping& m) {
        quorvel::DrawPeakMark(c, m, number, colour, back, numbers, khz, level);
    });
}

void ChartOverlayPainter::DrawRemeasureMark(const QColor& colour, double khz, double level) {
    const QColor back = chart_.BackColour();
    AddTransient([=](OverlayCanvas& c, const PixelMapping& m) {
        quorvel::DrawRemeasureMark(c, m, colour, back, khz, level);
    });
}

void ChartOverlayPainter::DrawFreqMark(const QString& label, const QColor& colour, Qt::PenStyle style,
                                       double khz, double level) {
    AddTransient([=](OverlayCanvas& c, const PixelMapping& m) {
        quorvel::DrawFreqMark(c, m, label, colour, style, khz, level);
    });
}

void ChartOverlayPainter::DrawPeakCrosshair(double khz, double level) {
    const QColor cross = chart_.Colours().Cross;
    AddTransient([=](OverlayCanvas& c, const PixelMapping& m) {
        quorvel::DrawPeakCrosshair(c, m, cross, khz, level);
    });
}

void ChartOverlayPainter::DrawFreqLine(const QString& label, double khz, double row) {
    const QColor cross = chart_.Colours().Cross;
    AddTransient([=](OverlayCanvas& c, const PixelMapping& m) {
        quorvel::DrawFreqLine(c, m, cross, label, khz, row);
    });
}

void ChartOverlayPainter::DrawMarkerSymbol(int set, const QString& label, double khz, double level) {
    const QColor colour = set == 1 ? chart_.Colours().Set1 : chart_.Colours().Set2;
    AddTransient([=](OverlayCanvas& c, const PixelMapping& m) {
        quorvel::DrawMarkerSymbol(c, m, colour, label, khz, level);
    });
}

}  // namespace quorvel
