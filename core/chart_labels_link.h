#pragma once

// What the colours window asks of the chart labels (results/, to come): give every existing
// label the label colours. The label code implements it, the composition root sets it on the
// CoreContext. The default knows no labels, so a change reaches only the colours window's panels
// and the colours kept for the labels to come.

#include <QColor>

namespace quorvel {

class ChartLabelColouring {
  public:
    virtual ~ChartLabelColouring() = default;
    // Every label of the chart's label table (entries 1 to 50 that hold one): box colour
    // `background`, text and frame colour `text`, 25 % transparency, rectangle shape, and
    // drawn transparent when `transparent` (the [Labels] Transparent option).
    virtual void RecolourChartLabels(const QColor& text, const QColor& background, bool transparent) = 0;
};

class NoChartLabelColouring : public ChartLabelColouring {
  public:
    void RecolourChartLabels(const QColor&, const QColor&, bool) override {}
};

}  // namespace quorvel
