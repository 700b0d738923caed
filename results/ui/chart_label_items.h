#pragma once

// The chart labels on screen: each label in use drawn as a framed text box on a layer above the
// marks, where the slot's box says; the hit test for the mouse. Placement is the chart's layout
// step before each repaint (MainChart); dragging and the menu are the marks panel's.

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QSize>

#include "results/chart_overlay.h"

namespace quorvel {

class ChartWidget;

// The font a label is drawn with: the chart's, at the label's size.
QFont ChartLabelFont(const QFont& base, const ChartLabelSlot& slot);
// The size of the label's text in that font (the box is 10 px wider and 4 px higher).
QSize ChartLabelTextSize(const QFont& base, const ChartLabelSlot& slot);

class ChartLabelItems : public QObject {
  public:
    ChartLabelItems(ChartWidget& plot, const ChartMarks& marks);
    // The highest slot whose box contains the chart pixel, 0 for none.
    int LabelAt(QPoint pos) const;

  private:
    const ChartMarks& marks_;
};

}  // namespace quorvel
