// Keys of what the layers of a chart would draw: a 64-bit hash of every value a layer's picture
// depends on, so a repaint can leave a layer whose key did not change as it stands in its buffer.
#pragma once

#include <QtGlobal>

class QCPLayer;
class QCPLayerable;
class QColor;
class QFont;
class QPen;
class QBrush;
class QPointF;
class QRectF;
class QString;

namespace quorvel {

// The values mixed in order into one key.
class ContentKey {
  public:
    void Add(quint64 value);
    void Add(double value);
    void Add(int value) { Add(quint64(qint64(value))); }
    void Add(bool value) { Add(quint64(value ? 1 : 2)); }
    void Add(const QString& text);
    void Add(const QColor& colour);
    void Add(const QPen& pen);
    void Add(const QBrush& brush);
    void Add(const QFont& font);
    void Add(const QPointF& point);
    void Add(const QRectF& rect);
    quint64 Value() const { return value_; }

  private:
    quint64 value_ = 0x9e3779b97f4a7c15ULL;
};

// A layerable that draws something of its own owner's (marks, labels): it tells what it would
// draw now as a key (the same key for the same picture).
class ChartContentKey {
  public:
    virtual ~ChartContentKey() = default;
    virtual quint64 ContentKey() const = 0;
};

// Mixes what the layer would draw into `key`: the layer's own state and each of its layerables
// the chart knows how to read (graphs, axes, grids, axis rects, legends, texts, items, and every
// ChartContentKey). False when a layerable of a kind it cannot read would be drawn: then nobody
// can tell whether the layer changed.
bool AddLayerKey(const QCPLayer& layer, ContentKey& key);

}  // namespace quorvel
