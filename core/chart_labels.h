#pragma once

// The chart's labels as the Options window reaches them (results/, to come): "Draw labels
// transparent" applies to every label that exists; the label code reads the setting for the
// labels it makes. Core declares it, the chart code implements it, the composition root sets it
// on the CoreContext. The default has no labels.

namespace quorvel {

class ChartLabels {
  public:
    virtual ~ChartLabels() = default;
    virtual void SetLabelsTransparent(bool on) = 0;
};

class NoChartLabels : public ChartLabels {
  public:
    void SetLabelsTransparent(bool) override {}
};

}  // namespace quorvel
