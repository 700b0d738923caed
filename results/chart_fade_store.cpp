/*
 * Turns a dragged x range of a set's trace into a straight line and back, and finishes the chart's
 * zoom handling. FadeRange gets its index range from FadeIndexRange, which rounds both ends and
 * searches with FindIndexAtX; it appends the measured points to the kept series and the
 * line-minus-measured differences to the compensation series, then overwrites the trace.
 * UnfadeRange finds the same range again from a record's ends and copies the kept levels back.
 * OnChartZoom reads the dragged range from the bottom axis, puts the mouse-press view back when
 * the fader is on, checks the set's records in ChartFadeStore for overlap, and appends or retires
 * records around those two calls.
 */
#include "results/chart_fade_store.h"

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/utils_waits.h"

namespace quorvel {

namespace {

// The level at a whole-kHz frequency by bisection and linear interpolation; 0 outside the trace.
double LevelAtKhz(const ChartSeries& series, double x) {
    const int count = series.Count();
    // Assumes ascending x; outside the first and last point the level is 0, never an
    // extrapolation.
    if (count == 0 || x < series.XValue(0) || x > series.XValue(count - 1)) return 0;
    if (count == 1) return series.YValue(0);
    int lo = 0;
    int hi = count - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        // Keeps XValue(lo) <= x < XValue(hi) until the two are neighbours; x at the last point
        // ends with hi on it, which the interpolation turns into that point's level.
        if (series.XValue(mid) <= x)
            lo = mid;
        else
            hi = mid;
    }
    const double x0 = series.XValue(lo);
    const double x1 = series.XValue(hi);
    if (x1 == x0) return series.YValue(lo);
    // Linear between the neighbours: points (100, 40) and (110, 50) give 44 at x = 104.
    return series.YValue(lo) + (x - x0) / (x1 - x0) * (series.YValue(hi) - series.YValue(lo));
}

void Inform(int number) {
    MainMessagePanel().AddMessage(kMessageBlack, MessageText(number));
}

}  // namespace

int FindIndexAtX(const ChartSeries& series, double x) {
    const int count = series.Count();
    if (count == 0 || x < series.XValue(0) || x > series.XValue(count - 1)) return -1;
    const int exact = series.IndexOfX(x);
    if (exact >= 0) return exact;
    int lo = 0;
    int hi = count - 1;
    // Stops once hi - lo is 2, so lo can be one short: x values 0, 10, 20, 30 and x = 25 end at lo
    // = 1 (10), not 2 (20).
    while (hi - lo > 2) {
        const int mid = lo + (hi - lo) / 2;
        if (series.XValue(mid) <= x)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

bool FadeIndexRange(const ChartSeries& trace, double x1, double x2, int& i1, int& i2) {
    i1 = FindIndexAtX(trace, RoundHalfAway(x1));
    // The +1 takes in the point after the upper end; an upper end outside the trace gives -1 + 1 =
    // 0, which then fails the i2 > i1 test.
    i2 = FindIndexAtX(trace, RoundHalfAway(x2)) + 1;
    // An upper end at the last point would reach one past the trace.
    if (i2 > trace.Count() - 1) i2 = trace.Count() - 1;
    return i1 >= 0 && i2 > i1;
}

bool FadeRange(ChartSeries& trace, ChartSeries& kept, ChartSeries& comp, const QColor& colour, double x1,
               double x2) {
    // Both end levels are read before the loop overwrites the trace.
    const double y1 = LevelAtKhz(trace, RoundHalfAway(x1));
    const double y2 = LevelAtKhz(trace, RoundHalfAway(x2));
    int i1 = 0, i2 = 0;
    if (!FadeIndexRange(trace, x1, x2, i1, i2)) return false;
    for (int k = i1; k <= i2; ++k) {
        const double x = trace.XValue(k);
        const double y = trace.YValue(k);
        kept.AddXY(x, y, QColor(Qt::blue));
        // FadeIndexRange guarantees i2 > i1, so the divisor is never zero: i1 10, i2 14, y1 40, y2
        // 48 give 44 at k = 12.
        const double line = y1 + (y2 - y1) * (k - i1) / (i2 - i1);
        // The two ends always count as unchanged in comp, whatever the measured level there.
        comp.AddXY(x, (k == i1 || k == i2) ? 0.0 : line - y, colour);
        trace.SetYValue(k, line);
    }
    return true;
}

bool UnfadeRange(ChartSeries& trace, ChartSeries& kept, ChartSeries& comp, double from, double to) {
    int i1 = 0, i2 = 0;
    if (!FadeIndexRange(trace, from, to, i1, i2)) return false;
    const double x = trace.XValue(i1);
    // kept and comp must hold the range contiguously from the trace's x at i1, as FadeRange
    // appended it.
    const int j = kept.IndexOfX(x);
    const int c = comp.IndexOfX(x);
    const int n = i2 - i1 + 1;
    if (j < 0 || c < 0 || j + n > kept.Count() || c + n > comp.Count()) return false;
    for (int k = 0; k < n; ++k) trace.SetYValue(i1 + k, kept.YValue(j + k));
    kept.Delete(j, n);
    comp.Delete(c, n);
    return true;
}

void ChartFadeStore::UnfadeRange(ChartSeries& setSeries, ChartSeries& replaced, ChartSeries& fade,
                                 double fromKhz, double toKhz) {
    // Qualified so the call reaches the free function; unqualified, lookup inside the class would
    // find this member itself.
    quorvel::UnfadeRange(setSeries, replaced, fade, fromKhz, toKhz);
}

AxisLimits TakeAxisLimits(const ChartModel& chart) {
    return {chart.BottomAxis().Minimum(), chart.BottomAxis().Maximum(), chart.LeftAxis().Minimum(),
            chart.LeftAxis().Maximum()};
}

void RestoreAxisLimits(ChartModel& chart, const AxisLimits& limits) {
    chart.BottomAxis().SetMinMax(limits.bottomMin, limits.bottomMax);
    chart.LeftAxis().SetMinMax(limits.leftMin, limits.leftMax);
}

bool OverlapsRecord(const FadeEntry& record, double x1, double x2) {
    if (record.tag == -1) return false;
    // For x1 <= x2 the second test alone is the overlap test with touching ends: record 100..200
    // and a drag of 50..100 overlap.
    return (record.fromKhz <= x1 && x1 <= record.toKhz) || (record.fromKhz <= x2 && x1 <= record.toKhz);
}

void OnChartZoom(ChartModel& chart, ChartViewState& view, ChartFadeStore& fades, const ZoomInput& input) {
    // Read before any restore: these are the bounds the chart just took from the drag.
    const double x1 = chart.BottomAxis().Minimum();
    const double x2 = chart.BottomAxis().Maximum();
    const bool one = input.set == 1;
    FadeList& records = fades.Records(input.set);
    ChartSeries& trace = chart.Series(one ? ChartRole::Set1 : ChartRole::Set2);
    ChartSeries& kept = chart.Series(one ? ChartRole::FadeKept1 : ChartRole::FadeKept2);
    ChartSeries& comp = chart.Series(one ? ChartRole::Compensation1 : ChartRole::Compensation2);

    if (input.fader == FaderMode::Fade) {
        // The fader uses the drag as a range, not a zoom, so the view returns to its state at the
        // mouse press.
        RestoreAxisLimits(chart, input.atMouseDown);
        bool overlap = false;
        for (const FadeEntry& r : records) overlap = overlap || OverlapsRecord(r, x1, x2);
        if (overlap) {
            // Only set 1 reports a refused fade; for set 2 the overlap passes silently.
            if (one) Inform(ChartMessage::kFadeInFade);
        } else {
            // Beyond the cap the fade is still made, but cannot be undone.
            if (int(records.size()) < kMaxFadeRecords) records.push_back({1, x1, x2});
            // The record is appended before the trace is tested, so an empty set still leaves an
            // active record.
            if (!trace.IsEmpty())
                FadeRange(trace, kept, comp,
                          one ? chart.Colours().Compensation1 : chart.Colours().Compensation2, x1, x2);
            else
                Inform(one ? ChartMessage::kFadeEmptySet1 : ChartMessage::kFadeEmptySet2);
        }
    } else if (input.fader == FaderMode::Clear) {
        RestoreAxisLimits(chart, input.atMouseDown);
        for (FadeEntry& r : records) {
            // Undone records (-1) are skipped; each overlapping active one is undone and retired,
            // even when UnfadeRange gives nothing back.
            if (r.tag != 1 || !OverlapsRecord(r, x1, x2)) continue;
            UnfadeRange(trace, kept, comp, r.fromKhz, r.toKhz);
            r.tag = -1;
        }
    }

    ChartAxis& bottom = chart.BottomAxis();
    // Without Zoom Y the vertical range always returns to the mouse-press one.
    if (!input.zoomY) chart.LeftAxis().SetMinMax(input.atMouseDown.leftMin, input.atMouseDown.leftMax);
    const double min = RoundHalfAway(bottom.Minimum());
    double max = RoundHalfAway(bottom.Maximum());
    // Both ends go to whole kHz: 100.4 to 105.6 becomes 100 to 106, under 10 wide, so it is
    // widened to 100 to 110.
    if (max - min < 10) {
        max = min + 10;
        Inform(ChartMessage::kMaxZoom);
    } else if (!bottom.Logarithmic()) {
        view.BottomLabelSeparation = 10;
        view.BottomIncrement = 50;
    }
    bottom.SetMinMax(min, max);
}

void OnChartUndoZoom(ChartModel& chart, ChartViewState& view, const ZoomInput& input) {
    if (input.fader == FaderMode::Fade) RestoreAxisLimits(chart, input.atMouseDown);
    // 0 makes the label step automatic again after the fixed 50 a linear zoom sets.
    view.BottomIncrement = 0;
}

}  // namespace quorvel
