/*
 * Reduces what a chart's layers would draw to one 64-bit key by feeding values, one after another,
 * through ContentKey's mixing step. Each Add overload breaks a Qt value into quint64s: a double
 * into its bit pattern, a string into its length and hash, a pen or brush into its parts.
 * AddLayerKey mixes a layer's own state, then each child through AddLayerable, which picks a
 * reader by the child's kind and answers false for a kind it has no reader for. The order of the
 * Add calls is part of the key: the same values in another order give another key.
 */
#include "platform/chart/ui/chart_layer_keys.h"

#include <qcustomplot.h>

#include <cstring>

namespace quorvel {

void ContentKey::Add(quint64 value) {
    // splitmix64's step over the running key: every bit of the value reaches every bit of the key.
    quint64 z = (value_ ^ value) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    // The mixed value becomes the running key, so each Add depends on every value added before it.
    value_ = z ^ (z >> 31);
}

void ContentKey::Add(double value) {
    quint64 bits = 0;
    // The bit pattern goes in, not the number: 0.0 and -0.0 give different keys, and so do NaNs
    // whose bits differ.
    std::memcpy(&bits, &value, sizeof bits);
    Add(bits);
}

void ContentKey::Add(const QString& text) {
    // The length goes in besides the hash, so two strings of different lengths differ even when
    // their hashes agree.
    Add(quint64(text.size()));
    Add(quint64(qHash(text)));
}

void ContentKey::Add(const QColor& colour) {
    // An invalid colour adds 0 in place of its 64-bit RGBA value.
    Add(quint64(colour.isValid() ? colour.rgba64() : 0));
}

void ContentKey::Add(const QPen& pen) {
    Add(pen.color());
    Add(pen.widthF());
    Add(int(pen.style()));
    Add(int(pen.capStyle()));
    Add(int(pen.joinStyle()));
    Add(pen.isCosmetic());
    Add(int(pen.brush().style()));
}

void ContentKey::Add(const QBrush& brush) {
    Add(int(brush.style()));
    Add(brush.color());
    // The texture counts by its pixmap's cache key, which differs for a pixmap with other
    // contents.
    Add(quint64(brush.texture().cacheKey()));
}

void ContentKey::Add(const QFont& font) {
    Add(font.key());
}

void ContentKey::Add(const QPointF& point) {
    Add(point.x());
    Add(point.y());
}

void ContentKey::Add(const QRectF& rect) {
    Add(rect.topLeft());
    Add(rect.bottomRight());
}

namespace {

void AddScatter(const QCPScatterStyle& s, ContentKey& key) {
    key.Add(int(s.shape()));
    key.Add(s.size());
    key.Add(s.pen());
    key.Add(s.brush());
    key.Add(quint64(s.pixmap().cacheKey()));
}

// Adds what an axis's picture depends on: range, scale, label and tick settings, pens, number
// format, the tick positions and labels it holds, and its axis rect.
void AddAxis(const QCPAxis& axis, ContentKey& key) {
    key.Add(axis.range().lower);
    key.Add(axis.range().upper);
    key.Add(int(axis.scaleType()));
    key.Add(axis.rangeReversed());
    key.Add(axis.label());
    key.Add(axis.labelFont());
    key.Add(axis.labelColor());
    key.Add(axis.tickLabels());
    key.Add(axis.tickLabelFont());
    key.Add(axis.tickLabelColor());
    key.Add(axis.tickLabelRotation());
    key.Add(axis.ticks());
    key.Add(axis.subTicks());
    key.Add(axis.tickLengthIn());
    key.Add(axis.tickLengthOut());
    key.Add(axis.subTickLengthIn());
    key.Add(axis.subTickLengthOut());
    key.Add(axis.basePen());
    key.Add(axis.tickPen());
    key.Add(axis.subTickPen());
    key.Add(axis.numberFormat());
    key.Add(axis.numberPrecision());
    // The ticker goes in by address, so setting another ticker changes the key even with equal
    // settings; a null ticker adds 0 and skips the three settings below.
    key.Add(quint64(quintptr(axis.ticker().data())));
    if (axis.ticker()) {
        key.Add(axis.ticker()->tickCount());
        key.Add(axis.ticker()->tickOrigin());
        key.Add(int(axis.ticker()->tickStepStrategy()));
    }
    key.Add(axis.padding());
    key.Add(axis.labelPadding());
    key.Add(axis.offset());
    // The ticks and labels the axis holds go in one by one, so ticks placed differently under the
    // same settings still change the key.
    for (double tick : axis.tickVector()) key.Add(tick);
    for (const QString& label : axis.tickVectorLabels()) key.Add(label);
    key.Add(QRectF(axis.axisRect()->rect()));
}

void AddGraph(QCPGraph& graph, ContentKey& key) {
    key.Add(graph.pen());
    key.Add(graph.brush());
    key.Add(int(graph.lineStyle()));
    AddScatter(graph.scatterStyle(), key);
    key.Add(graph.scatterSkip());
    key.Add(graph.antialiasedFill());
    key.Add(graph.antialiasedScatters());
    key.Add(graph.adaptiveSampling());
    // Axes and the fill partner go in by address, so moving the graph to another axis changes the
    // key.
    key.Add(quint64(quintptr(graph.keyAxis())));
    key.Add(quint64(quintptr(graph.valueAxis())));
    key.Add(quint64(quintptr(graph.channelFillGraph())));
    // Only the point count and the first and last points stand for the data: a change between them
    // leaves this part of the key as it was.
    const QSharedPointer<QCPGraphDataContainer> data = graph.data();
    key.Add(int(data->size()));
    if (!data->isEmpty()) {
        key.Add(data->constBegin()->key);
        key.Add(data->constBegin()->value);
        key.Add((data->constEnd() - 1)->key);
        key.Add((data->constEnd() - 1)->value);
    }
}

void AddItem(QCPAbstractItem& item, ContentKey& key) {
    key.Add(item.clipToAxisRect());
    if (item.clipAxisRect()) key.Add(QRectF(item.clipAxisRect()->rect()));
    // Pixel positions go in, not coordinates, so an item whose coordinates stay put still changes
    // the key when a range change moves it on screen.
    for (const QCPItemPosition* position : item.positions()) key.Add(position->pixelPosition());
    if (auto* text = qobject_cast<QCPItemText*>(&item)) {
        key.Add(text->text());
        key.Add(text->color());
        key.Add(text->font());
        key.Add(text->pen());
        key.Add(text->brush());
        key.Add(text->rotation());
        key.Add(int(text->positionAlignment()));
        key.Add(int(text->textAlignment()));
        key.Add(QRectF(text->padding().left(), text->padding().top(), text->padding().right(),
                       text->padding().bottom()));
    } else if (auto* line = qobject_cast<QCPItemStraightLine*>(&item)) {
        key.Add(line->pen());
    } else if (auto* segment = qobject_cast<QCPItemLine*>(&item)) {
        key.Add(segment->pen());
        key.Add(int(segment->head().style()));
        key.Add(int(segment->tail().style()));
    }
}

// False for a layerable of a kind not read here.
bool AddLayerable(QCPLayerable& layerable, ContentKey& key) {
    key.Add(layerable.realVisibility());
    // A hidden layerable draws nothing, so it counts as read whatever its kind.
    if (!layerable.realVisibility()) return true;
    key.Add(layerable.antialiased());
    // The viewport is in every visible layerable's key: resizing the plot changes them all.
    key.Add(QRectF(layerable.parentPlot()->viewport()));
    // Checked first, and by dynamic_cast since ChartContentKey is not a QObject: a layerable that
    // gives its own key is read by that key even if it is also one of the kinds below.
    if (auto* own = dynamic_cast<ChartContentKey*>(&layerable)) {
        key.Add(own->ContentKey());
    } else if (auto* graph = qobject_cast<QCPGraph*>(&layerable)) {
        AddGraph(*graph, key);
    } else if (auto* axis = qobject_cast<QCPAxis*>(&layerable)) {
        AddAxis(*axis, key);
    } else if (auto* grid = qobject_cast<QCPGrid*>(&layerable)) {
        key.Add(grid->pen());
        key.Add(grid->subGridPen());
        key.Add(grid->zeroLinePen());
        key.Add(grid->subGridVisible());
        key.Add(grid->antialiasedSubGrid());
        key.Add(grid->antialiasedZeroLine());
        // The ticks it draws at are its axis's.
        if (auto* axis = qobject_cast<QCPAxis*>(grid->parent())) AddAxis(*axis, key);
    } else if (auto* rect = qobject_cast<QCPAxisRect*>(&layerable)) {
        key.Add(QRectF(rect->rect()));
        key.Add(rect->backgroundBrush());
        key.Add(quint64(rect->background().cacheKey()));
    } else if (auto* legendItem = qobject_cast<QCPPlottableLegendItem*>(&layerable)) {
        key.Add(QRectF(legendItem->rect()));
        key.Add(legendItem->font());
        key.Add(legendItem->textColor());
        if (QCPAbstractPlottable* plottable = legendItem->plottable()) {
            key.Add(plottable->name());
            key.Add(plottable->pen());
            key.Add(plottable->brush());
            if (auto* graph = qobject_cast<QCPGraph*>(plottable)) AddScatter(graph->scatterStyle(), key);
        }
    } else if (auto* legend = qobject_cast<QCPLegend*>(&layerable)) {
        key.Add(QRectF(legend->rect()));
        key.Add(legend->borderPen());
        key.Add(legend->brush());
        key.Add(legend->itemCount());
    } else if (auto* text = qobject_cast<QCPTextElement*>(&layerable)) {
        key.Add(QRectF(text->rect()));
        key.Add(text->text());
        key.Add(text->font());
        key.Add(text->textColor());
    } else if (auto* item = qobject_cast<QCPAbstractItem*>(&layerable)) {
        AddItem(*item, key);
    } else if (auto* selection = qobject_cast<QCPSelectionRect*>(&layerable)) {
        // An inactive selection rect draws nothing; while one is being dragged, the layer cannot
        // be keyed.
        if (selection->isActive()) return false;
    } else if (qobject_cast<QCPLayout*>(&layerable) != nullptr) {
        // Layouts place their elements and draw nothing themselves.
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool AddLayerKey(const QCPLayer& layer, ContentKey& key) {
    key.Add(layer.name());
    key.Add(layer.visible());
    key.Add(int(layer.mode()));
    // A hidden layer stops after its own state and counts as read.
    if (!layer.visible()) return true;
    // The child count goes in first, so adding or removing a layerable changes the key even when
    // the others read the same.
    key.Add(int(layer.children().size()));
    for (QCPLayerable* child : layer.children())
        if (!AddLayerable(*child, key)) return false;
    return true;
}

}  // namespace quorvel
