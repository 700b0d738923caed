#include "results/snap_cursor.h"

#include <algorithm>
#include <cmath>

#include "platform/chart/chart_model.h"

namespace quorvel {

namespace {

// The first point at index `from` or after it (step +1), or at `from` or before it (step -1),
// that is not a line break; -1 when there is none.
int DrawnPointFrom(const ChartSeries& series, int from, int step) {
    for (int i = from; i >= 0 && i < series.Count(); i += step)
        if (!series.IsNull(i)) return i;
    return -1;
}

}  // namespace

std::optional<double> SnapPointX(const ChartSeries& series, double x, int direction) {
    if (std::isnan(x)) return std::nullopt;
    const int atOrRight = series.LowerBound(x);
    // With direction -1 a point exactly at x counts as "at or left": the last of equal x values.
    int left = atOrRight - 1;
    if (direction < 0) {
        left = atOrRight;
        while (left < series.Count() && series.XValue(left) <= x) ++left;
        --left;
    }
    const int right = direction < 0 ? -1 : DrawnPointFrom(series, atOrRight, +1);
    left = direction > 0 ? -1 : DrawnPointFrom(series, left, -1);
    if (right < 0 && left < 0) return std::nullopt;
    if (right < 0) return series.XValue(left);
    if (left < 0) return series.XValue(right);
    const double toLeft = x - series.XValue(left), toRight = series.XValue(right) - x;
    return toRight < toLeft ? series.XValue(right) : series.XValue(left);
}

double SnapCursorStep(const ChartSeries& series, double x, int direction) {
    const int step = direction < 0 ? -1 : 1;
    const double moved = x + step;
    if (const std::optional<double> point = SnapPointX(series, moved, step)) return *point;
    // Past the last point in that direction the cursor stays on it; a trace without points has
    // nothing to snap to.
    return SnapPointX(series, x, 0) ? x : moved;
}

double SnapCursorStart(const ChartAxis& bottom) {
    const double min = bottom.Minimum(), max = bottom.Maximum();
    if (!bottom.Logarithmic() || max <= 0) return (min + max) / 2;
    const double from = std::max(min, 0.001);
    return std::sqrt(from * std::max(max, from));
}

SnapCursor::SnapCursor(const ChartModel& chart) : chart_(chart) {}

const ChartSeries& SnapCursor::ActiveTrace() const {
    return chart_.Series(set_ == 2 ? ChartRole::Set2 : ChartRole::Set1);
}

void SnapCursor::SnapNearest() {
    if (const std::optional<double> point = SnapPointX(ActiveTrace(), *x_, 0)) x_ = *point;
}

void SnapCursor::Create() {
    x_ = SnapCursorStart(chart_.BottomAxis());
    SnapNearest();
    view_->ShowSnapCursor(*x_);
}

void SnapCursor::Remove() {
    if (!x_) return;
    x_.reset();
    view_->RemoveSnapCursor();
}

void SnapCursor::SetActiveSet(int set) {
    set_ = set == 2 ? 2 : 1;
    if (!x_) return;
    SnapNearest();
    view_->ShowSnapCursor(*x_);
}

void SnapCursor::MoveSnapCursor(FrameKeyAction action) {
    if (!x_) return;
    if (action != FrameKeyAction::SnapCursorLeft && action != FrameKeyAction::SnapCursorRight) return;
    x_ = SnapCursorStep(ActiveTrace(), *x_, action == FrameKeyAction::SnapCursorLeft ? -1 : 1);
    view_->ShowSnapCursor(*x_);
}

}  // namespace quorvel
