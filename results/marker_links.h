#pragma once

// The markers as the measurement layer meets them: a project load clears both sets' markers, and
// "Copy Markers" puts a set's markers into that set's peak display (the peak lists' list boxes,
// hidden lists, line lists and print grid). The composition root sets them on Projects::markers
// and ChartMarksPanel::SetPeakDisplay.

#include "measurement/project_markers.h"
#include "results/chart_overlay.h"
#include "results/markers.h"

namespace quorvel {

struct MeasurementContext;

class ChartProjectMarkers : public ProjectMarkers {
  public:
    explicit ChartProjectMarkers(ChartMarks& marks) : marks_(marks) {}
    void ClearSetMarkers() override;

  private:
    ChartMarks& marks_;
};

class PeakListMarkerDisplay : public MarkerPeakDisplay {
  public:
    explicit PeakListMarkerDisplay(MeasurementContext& m) : m_(m) {}
    // Empties the set's peak display (its peak and quasi-peak lists, hidden lists, both line
    // lists, the print grid back to its two header rows), then fills it with the copy and shows
    // it; the chart is repainted, so the numbered marks follow the hidden lists.
    void ReplacePeakDisplay(int set, const MarkerPeakCopy& copy) override;

  private:
    MeasurementContext& m_;
};

}  // namespace quorvel
