#pragma once

// The chart's snap cursor: a vertical line on the main chart that sits on the points of the active
// measurement set's trace ("Set1" or "Set2", chosen by the "MeasureSet" buttons). Ticking "Snap"
// makes it, unticking removes it. It does not follow the mouse: in EMC mode the arrow keys move it
// (ChartCursor) one unit of the frequency axis (1 kHz) to the left or right, and it snaps to a
// point again from there. Nothing reads its position back.

#include <optional>

#include "core/chart_cursor.h"
#include "core/wired.h"

namespace quorvel {

class ChartAxis;
class ChartModel;
class ChartSeries;

// The x of the point of `series` the cursor snaps to from `x`; null points (line breaks) are no
// points. direction 0: the nearest point (of two equally near, the left one); +1: the first point
// at or right of x; -1: the last point at or left of x. Nothing when there is no such point.
std::optional<double> SnapPointX(const ChartSeries& series, double x, int direction);

// Where an arrow key takes the cursor from `x`: one unit in `direction` (+1 right, -1 left), then
// on to the first point at or beyond that in the same direction. A move never jumps back and never
// sticks on a point that lies less than one unit away from the next: with no point beyond, the
// cursor stays where it is; on a trace without points it moves the one unit.
double SnapCursorStep(const ChartSeries& series, double x, int direction);

// Where a new cursor starts before it snaps: the middle of the frequency axis as the chart shows
// it (on a logarithmic axis the middle of its decades, the axis starting at 0.001 kHz at least).
double SnapCursorStart(const ChartAxis& bottom);

// Shows the cursor on the chart.
class SnapCursorView {
  public:
    virtual ~SnapCursorView() = default;
    // The cursor is there, at x (kHz): draw it, or move it there.
    virtual void ShowSnapCursor(double x) = 0;
    // The cursor is gone.
    virtual void RemoveSnapCursor() = 0;
};

class NoSnapCursorView : public SnapCursorView {
  public:
    void ShowSnapCursor(double) override {}
    void RemoveSnapCursor() override {}
};

class SnapCursor : public ChartCursor {
  public:
    explicit SnapCursor(const ChartModel& chart);

    void SetView(SnapCursorView* view) { view_.Set(view); }

    // "Snap" ticked: the cursor appears at the point of the active set's trace nearest the middle
    // of the frequency axis (at the middle itself when the trace has no points).
    void Create();
    // "Snap" unticked.
    void Remove();
    // The "MeasureSet" buttons: 1 or 2. An existing cursor moves to the point of that set's trace
    // nearest to it.
    void SetActiveSet(int set);

    bool Exists() const { return x_.has_value(); }
    // Its x in kHz; only while it exists.
    double X() const { return x_.value_or(0); }
    int ActiveSet() const { return set_; }

    // ChartCursor: the arrow keys in EMC mode with "Snap" ticked. Nothing without a cursor.
    void MoveSnapCursor(FrameKeyAction action) override;

  private:
    const ChartSeries& ActiveTrace() const;
    void SnapNearest();

    const ChartModel& chart_;
    Wired<SnapCursorView, NoSnapCursorView> view_;
    std::optional<double> x_;
    int set_ = 1;
};

}  // namespace quorvel
