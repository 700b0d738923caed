#pragma once

// Zoom, fade and undo of the main chart, without the window: the index search, fading a range of a
// set's trace into a straight line (the replaced points and the differences kept), undoing it, the
// fade records of both sets, and what happens after the chart applied or undid a dragged zoom.

#include <QColor>

#include "measurement/chart_fades.h"
#include "platform/chart/chart_model.h"
#include "results/chart_view.h"

namespace quorvel {

// Index of a point at or just below x (the search may stop one point early); -1 outside the series.
int FindIndexAtX(const ChartSeries& series, double x);

// The faded index range [i1, i2] of a drag from x1 to x2 kHz, or false when the drag must not touch
// the trace: i2 not above i1, or the lower end below the trace's first point. The upper index stays
// inside the trace.
bool FadeIndexRange(const ChartSeries& trace, double x1, double x2, int& i1, int& i2);

// Replaces the trace's levels from i1 to i2 by the straight line (in index steps) between its levels
// at the rounded ends; the measured points go to `kept` (blue), the differences to `comp`.
// False when nothing changed.
bool FadeRange(ChartSeries& trace, ChartSeries& kept, ChartSeries& comp, const QColor& colour, double x1,
               double x2);
// Gives the trace back the kept levels of that range and removes them from `kept` and `comp`.
// Nothing (false) unless `kept` and `comp` hold points at the trace's x at i1 and enough after them.
bool UnfadeRange(ChartSeries& trace, ChartSeries& kept, ChartSeries& comp, double from, double to);

inline constexpr int kMaxFadeRecords = 100;

// The fade records of both sets (state 1 active, -1 undone), at most 100 each; what "clear last"
// reaches through the measurement layer's interface.
class ChartFadeStore : public ChartFades {
  public:
    FadeList& Set1FadeList() override { return set1_; }
    FadeList& Set2FadeList() override { return set2_; }
    FadeList& Records(int set) { return set == 1 ? set1_ : set2_; }
    void UnfadeRange(ChartSeries& setSeries, ChartSeries& replaced, ChartSeries& fade, double fromKhz,
                     double toKhz) override;

  private:
    FadeList set1_, set2_;
};

// The view when the mouse was pressed (AxisLimitsAtMouseDown).
struct AxisLimits {
    double bottomMin = 0, bottomMax = 0, leftMin = 0, leftMax = 0;
};
AxisLimits TakeAxisLimits(const ChartModel& chart);
void RestoreAxisLimits(ChartModel& chart, const AxisLimits& limits);

enum class FaderMode { Off, Fade, Clear };

struct ZoomInput {
    int set = 1;  // the chosen measurement set
    FaderMode fader = FaderMode::Off;
    bool zoomY = false;  // "Zoom Y Axis"
    AxisLimits atMouseDown;
};

// True when [x1, x2] overlaps an active record (touching counts).
bool OverlapsRecord(const FadeEntry& record, double x1, double x2);

// After the chart applied a dragged rectangle to its axes: a fade or a fade undo instead of a zoom
// on the "Fader" tab, then the axes snapped to whole kHz and at least 10 kHz wide.
void OnChartZoom(ChartModel& chart, ChartViewState& view, ChartFadeStore& fades, const ZoomInput& input);
// After the chart undid a zoom: in fade mode the view at the mouse press; the label step automatic.
void OnChartUndoZoom(ChartModel& chart, ChartViewState& view, const ZoomInput& input);

}  // namespace quorvel
