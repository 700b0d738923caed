#include "results/ui/chart_label_items.h"

#include <qcustomplot.h>
#include <QFontMetrics>

#include "platform/chart/ui/chart_layer_keys.h"
#include "platform/chart/ui/chart_widget.h"

namespace quorvel {

QFont ChartLabelFont(const QFont& base, const ChartLabelSlot& slot) {
    QFont font = base;
    if (slot.fontSize > 0) font.setPointSize(slot.fontSize);
    return font;
}

QSize ChartLabelTextSize(const QFont& base, const ChartLabelSlot& slot) {
    return QFontMetrics(ChartLabelFont(base, slot)).size(0, slot.text);
}

namespace {

// Every label in use: the box in its colour at 25 % transparency (none when drawn transparent),
// the frame and the text in the text colour.
class LabelLayer : public QCPLayerable, public ChartContentKey {
  public:
    LabelLayer(QCustomPlot* plot, const QString& layer, const ChartMarks& marks)
        : QCPLayerable(plot, layer), marks_(marks) {}

    quint64 ContentKey() const override {
        quorvel::ContentKey key;
        key.Add(parentPlot()->font());
        for (int s = 1; s <= kChartLabelSlots; ++s) {
            const ChartLabelSlot& slot = marks_.ChartLabelSlots[size_t(s)];
            key.Add(slot.inUse);
            if (!slot.inUse) continue;
            key.Add(QRectF(slot.box));
            key.Add(slot.text);
            key.Add(slot.textColour);
            key.Add(slot.background);
            key.Add(slot.transparent);
            key.Add(slot.fontSize);
        }
        return key.Value();
    }

  protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(false); }
    void draw(QCPPainter* painter) override {
        for (int s = 1; s <= kChartLabelSlots; ++s) {
            const ChartLabelSlot& slot = marks_.ChartLabelSlots[size_t(s)];
            if (!slot.inUse) continue;
            QColor fill = slot.background;
            fill.setAlphaF(0.75);
            painter->setPen(QPen(slot.textColour, 1));
            painter->setBrush(slot.transparent ? QBrush(Qt::NoBrush) : QBrush(fill));
            painter->drawRect(slot.box.adjusted(0, 0, -1, -1));
            painter->setFont(ChartLabelFont(parentPlot()->font(), slot));
            painter->setPen(slot.textColour);
            painter->drawText(slot.box, Qt::AlignCenter, slot.text);
        }
    }

  private:
    const ChartMarks& marks_;
};

}  // namespace

ChartLabelItems::ChartLabelItems(ChartWidget& plot, const ChartMarks& marks) : QObject(&plot), marks_(marks) {
    // Over the marks (those drawn between repaints too), in their buffer: dragging a label draws
    // that layer alone. A chart without those marks gets a layer of its own over the traces.
    QString layer = QStringLiteral("marksAbove");
    if (plot.layer(layer) == nullptr) {
        layer = QStringLiteral("chartLabels");
        plot.addLayer(layer, plot.layer(QStringLiteral("main")), QCustomPlot::limAbove);
    }
    new LabelLayer(&plot, layer, marks);
}

int ChartLabelItems::LabelAt(QPoint pos) const {
    for (int s = kChartLabelSlots; s >= 1; --s) {
        const ChartLabelSlot& slot = marks_.ChartLabelSlots[size_t(s)];
        if (slot.inUse && slot.box.contains(pos)) return s;
    }
    return 0;
}

}  // namespace quorvel
