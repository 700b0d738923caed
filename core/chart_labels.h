#pragma once

// The chart's labels as the windows of core reach them (results/, to come): the colours window
// recolours every existing label, the Options window's "Draw labels transparent" applies to every
// label that exists; the label code reads the settings for the labels it makes. Core declares it,
// the chart code implements it, the composition root sets it on the CoreContext. The default knows
// no labels, so a change reaches only the windows' own controls and the settings kept for the
// labels to come.

#include <QColor>

namespace quorvel {

class ChartLabels {
  public:
    virtual ~ChartLabels() = default;
    // Every label of the chart's label table (entries 1 to 50 that hold one): box colour
    // `background`, text and frame colour `text`, 25 % transparency, rectangle shape, and
    // drawn transparent when `transparent` (the [Labels] Transparent option).
    virtual void RecolourChartLabels(const QColor& text, const QColor& background, bool transparent) = 0;
    virtual void SetLabelsTransparent(bool on) = 0;
};

class NoChartLabels : public ChartLabels {
  public:
    void RecolourChartLabels(const QColor&, const QColor&, bool) override {}
    void SetLabelsTransparent(bool) override {}
};

}  // namespace quorvel
