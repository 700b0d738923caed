#include "platform/chart/ui/screen_plot.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QSignalBlocker>

#include <cmath>

#include "platform/chart/ui/chart_layer_keys.h"

namespace quorvel {

// The live layer: hidden from QCustomPlot's drawing into buffers, painted by the plot itself.
class ScreenPlot::Live : public QCPLayer {
  public:
    explicit Live(QCustomPlot* plot) : QCPLayer(plot, QStringLiteral("live")) { mVisible = false; }
    bool Empty() const {
        for (QCPLayerable* child : mChildren)
            if (child->visible()) return false;
        return true;
    }
    void PaintOver(QCPPainter* painter) {
        mVisible = true;
        draw(painter);
        mVisible = false;
    }
};

ScreenPlot::ScreenPlot(QWidget* parent) : QCustomPlot(parent) {
    // QCustomPlot's constructor queues a replot of its own, which would draw this plot hidden.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    // After any full drawing (ours or one QCustomPlot starts itself): what the layers now hold.
    connect(this, &QCustomPlot::afterReplot, this, [this] {
        if (keepUnchanged_ && !partialReplot_ && !drawPending_) RecordKeys();
    });
}

void ScreenPlot::replot(QCustomPlot::RefreshPriority priority) {
    if (priority == QCustomPlot::rpQueuedReplot) {
        if (replotQueued_) return;
        replotQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                replotQueued_ = false;
                replot(QCustomPlot::rpRefreshHint);
            },
            Qt::QueuedConnection);
        return;
    }
    if (!isVisible()) {
        if (replottingHidden_) return;  // a handler of the signals asked again
        replottingHidden_ = true;
        drawPending_ = true;
        emit beforeReplot();
        updateLayout();
        emit afterReplot();
        replottingHidden_ = false;
        return;
    }
    drawPending_ = false;
    ReplotOnScreen(priority);
}

void ScreenPlot::FullReplot(QCustomPlot::RefreshPriority priority) {
    QCustomPlot::replot(priority);
}

void ScreenPlot::ReplotOnScreen(QCustomPlot::RefreshPriority priority) {
    if (!keepUnchanged_ || mReplotting || mPaintBuffers.isEmpty() || hasInvalidatedPaintBuffers() ||
        !staticKey_) {
        FullReplot(priority);
        return;
    }
    // What a replot brings up to date first, then what the layers would draw.
    mReplotting = true;
    emit beforeReplot();
    updateLayout();
    mReplotting = false;
    const std::optional<quint64> staticKey = StaticKey();
    if (!staticKey || *staticKey != *staticKey_) {
        // Everything again, without a second beforeReplot: its handlers have just run.
        {
            const QSignalBlocker quiet(this);
            FullReplot(priority);
        }
        emit afterReplot();
        return;
    }
    partialReplot_ = true;
    bool drew = false;
    for (QCPLayer* layer : mLayers) {
        if (layer->mode() != QCPLayer::lmBuffered) continue;
        const std::optional<quint64> key = LayerKeyOf(*layer);
        auto& held = bufferedKeys_[layer];
        if (key && held && *key == *held) continue;
        layer->replot();  // its buffer alone, then an update of the widget
        held = key;
        drew = true;
    }
    if (drew &&
        (priority == QCustomPlot::rpImmediateRefresh ||
         (priority == QCustomPlot::rpRefreshHint && mPlottingHints.testFlag(QCP::phImmediateRefresh))))
        repaint();
    emit afterReplot();
    partialReplot_ = false;
}

std::optional<quint64> ScreenPlot::StaticKey() const {
    ContentKey key;
    key.Add(QRectF(viewport()));
    key.Add(graphData_);
    for (const QCPLayer* layer : mLayers) {
        if (layer->mode() != QCPLayer::lmLogical) continue;
        if (!AddLayerKey(*layer, key)) return std::nullopt;
    }
    return key.Value();
}

std::optional<quint64> ScreenPlot::LayerKeyOf(const QCPLayer& layer) const {
    ContentKey key;
    key.Add(QRectF(viewport()));
    if (!AddLayerKey(layer, key)) return std::nullopt;
    return key.Value();
}

void ScreenPlot::RecordKeys() {
    staticKey_ = StaticKey();
    bufferedKeys_.clear();
    for (const QCPLayer* layer : mLayers)
        if (layer->mode() == QCPLayer::lmBuffered) bufferedKeys_[layer] = LayerKeyOf(*layer);
}

void ScreenPlot::KeepUnchangedLayers() {
    keepUnchanged_ = true;
    // QCustomPlot's top layer holds only its selection rectangle, unused here: it shares the axes'
    // buffer instead of a buffer of its own to clear and copy at every paint.
    if (QCPLayer* overlay = layer(QStringLiteral("overlay"))) overlay->setMode(QCPLayer::lmLogical);
}

QCPLayer* ScreenPlot::LiveLayer() {
    if (live_ == nullptr) {
        live_ = new Live(this);
        // Beneath QCustomPlot's top layer: in the buffer of the layers before it, not one of its own.
        const QCPLayer* top = layer(QStringLiteral("overlay"));
        mLayers.insert(top != nullptr ? top->index() : mLayers.size(), live_);
        updateLayerIndices();
        setupPaintBuffers();
    }
    return live_;
}

QRegion ScreenPlot::LiveRegion() const {
    QRegion region;
    if (live_ == nullptr) return region;
    for (QCPLayerable* child : live_->children()) {
        if (!child->visible()) continue;
        auto* item = qobject_cast<QCPAbstractItem*>(child);
        const QRect clip = item != nullptr && item->clipToAxisRect() && item->clipAxisRect() != nullptr
                               ? item->clipAxisRect()->rect()
                               : viewport();
        auto* line = qobject_cast<QCPItemStraightLine*>(child);
        if (line != nullptr) {
            const QPointF a = line->point1->pixelPosition(), b = line->point2->pixelPosition();
            if (qFuzzyCompare(a.x() + 1, b.x() + 1)) {
                // A vertical line: its pixel columns and one either side.
                const int reach = int(std::ceil(line->pen().widthF() / 2)) + 2;
                region +=
                    QRect(int(std::floor(a.x())) - reach, clip.top(), 2 * reach + 1, clip.height()) & clip;
                continue;
            }
        }
        region += clip;
    }
    return region;
}

void ScreenPlot::RepaintLiveLayer() {
    if (!isVisible()) return;
    const QRegion now = LiveRegion();
    update(liveRegion_ | now);
    liveRegion_ = now;
}

void ScreenPlot::paintEvent(QPaintEvent* event) {
    QCustomPlot::paintEvent(event);
    if (live_ == nullptr || live_->Empty()) return;
    QCPPainter painter(this);
    if (painter.isActive()) live_->PaintOver(&painter);
    liveRegion_ = LiveRegion();
}

void ScreenPlot::draw(QCPPainter* painter) {
    QCustomPlot::draw(painter);
    if (live_ != nullptr && !live_->Empty()) live_->PaintOver(painter);
}

void ScreenPlot::showEvent(QShowEvent* event) {
    QCustomPlot::showEvent(event);
    if (drawPending_) replot(QCustomPlot::rpQueuedRefresh);
}

void ScreenPlot::resizeEvent(QResizeEvent*) {
    // As QCustomPlot's, with this class's replot.
    setViewport(rect());
    if (isVisible())
        replot(QCustomPlot::rpQueuedRefresh);
    else
        drawPending_ = true;
}

}  // namespace quorvel
