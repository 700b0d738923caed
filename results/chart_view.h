#pragma once

// The main chart's display rules that need no window: the texts of the axis labels, the decade
// labels of the logarithmic frequency axis and its fall-back to a linear axis, "Undo Zoom" from
// the project rows, the scroll limit, the three clear commands and the drawing order of Ctrl+J.
// The chart panel (results/ui/main_chart.h) calls these and shows the result.

#include <QString>
#include <array>
#include <vector>

#include "platform/chart/chart_display_state.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

// Catalogue numbers of the chart's information lines.
namespace ChartMessage {
inline constexpr int kLogAxis = 114;           // "Info: bottom axis logarithm"
inline constexpr int kNoLogBelowZero = 115;    // "Warning: axis min < 0 no logarithm"
inline constexpr int kLinearAxis = 116;        // "Info: bottom axis linear"
inline constexpr int kScrollLimit = 128;       // "Warning: srolling neg limit"
inline constexpr int kFadeInFade = 137;        // "Warning: fade in fade is not possible"
inline constexpr int kFadeEmptySet1 = 138;     // "Warning: fading in empty set 1 not possible"
inline constexpr int kFadeEmptySet2 = 139;     // "Warning: fading in empty set 2 not possible"
inline constexpr int kMaxZoom = 140;           // "Info: maximum zoom reached at 10kHz"
inline constexpr int kLogSwitchedOff = 144;    // "Info: switching to lin chart mode, log mode disabled"
inline constexpr int kChangeZoomForLog = 145;  // "Info: change zooming for log mode"
inline constexpr int kLabelPlaceError = 146;   // "BeforeDrawAxes Exeption at Mark:"
}  // namespace ChartMessage

// The smallest minimum a logarithmic frequency axis is drawn from: a range from 0 kHz cannot be
// shown on a log scale, so it starts here instead.
inline constexpr double kLogAxisFloorKhz = 1e-3;

// Display state of the main chart beside the store and ChartDisplayState (units and captions).
struct ChartViewState {
    bool LogTicked = true;          // "log" (CheckBox2)
    bool KhzMhzTicked = true;       // "kHz/MHz" (CheckBox11)
    bool LogModeSuspended = false;  // the decade labeller had to drop the log axis; never cleared
    bool ExtraLimitsShown = true;   // Series30 .. Series69 active (Ctrl+J toggles)
    // The linear bottom axis's label step in kHz after a zoom (0: automatic) and the labels'
    // separation in percent of the axis length.
    double BottomIncrement = 0;
    int BottomLabelSeparation = 0;
    // The eight traces drawn just beneath the extra limit lines, bottom first.
    std::array<int, 8> FrontTraceOrder = {ChartRole::Trace3Set2, ChartRole::Trace3Set1, ChartRole::Trace2Set2,
                                          ChartRole::Trace2Set1, ChartRole::Trace1Set2, ChartRole::Trace1Set1,
                                          ChartRole::Set1,       ChartRole::Set2};
};

// A left-axis label: the number plus the unit offset with 0 decimals; a text that is not a number
// stays as it is.
QString LeftAxisLabelText(const QString& label, double unitOffset);
// A bottom-axis label of a value in kHz: kHz, MHz or GHz with "kHz/MHz" ticked, whole kHz without,
// from the value written with at most 3 decimals (999.9996 kHz is "1.000 MHz").
QString BottomAxisLabelText(double khz, bool khzMhz);

// The level axis's label step in dB: 10, or the first of 20, 50, 100, 200, 500, ... at which the
// labels no longer crowd the axis (each needs its height and a tenth of it). `axisPixels` is the
// axis's length, `labelPixels` a label's height; without a length yet the step is 10.
double LevelLabelStep(double span, double axisPixels, double labelPixels);

// The labels of a logarithmic bottom axis: the powers of ten strictly between the base value
// (the largest power of ten not above min; 1 below 1; min itself from 1e10) and max, from ten
// times the base up. No label at all means the axis must fall back to linear.
struct DecadeLabels {
    std::vector<double> values;
    bool fallBack = false;
};
DecadeLabels DecadeLabelsFor(double min, double max);

// "log" becoming ticked: a logarithmic axis when the minimum is not negative and the maximum lies
// above it (message 114); otherwise message 115 and the box is unticked again (the unticking
// path, message 116). Returns the box's final state.
bool TickLogBox(ChartViewState& view, ChartAxis& bottom);
// "log" unticked: a linear axis, message 116.
void UntickLogBox(ChartViewState& view, ChartAxis& bottom);
// After the bottom range changed on a logarithmic axis: when it holds no decade label, messages
// 144 and 145, LogModeSuspended, and "log" unticked (message 116). True when it fell back.
bool CheckDecadeFallBack(ChartViewState& view, ChartAxis& bottom);

// The project rows "Undo Zoom" reads.
struct UndoZoomRows {
    QString high;   // "High[dBuV]"
    QString low;    // "Low[dBuV]"
    QString start;  // "Chart Start[Hz]"
    QString stop;   // "Chart Stop[Hz]"
};
// Each valid integer among high and low sets the left axis's maximum or minimum; start and stop
// set the bottom axis (in kHz) only as a valid pair. The axis titles stay.
void ApplyUndoZoomRows(ChartAxis& left, ChartAxis& bottom, const UndoZoomRows& rows);

// The bottom axis about to scroll to a new minimum: refused below 1 kHz, the minimum held at 1 and
// message 128. True when the scroll may go on.
bool AllowBottomScroll(ChartAxis& bottom, double newMinimum);

// The series each clear command empties.
const std::vector<int>& ClearChartSeries();   // "Clr Chart"
const std::vector<int>& ClearTracesSeries();  // "Clr Traces"
const std::vector<int>& ClearAllSeries();     // "Clr All", besides the extra limit lines
void ClearSeries(ChartModel& chart, const std::vector<int>& numbers);

// Ctrl+J's drawing order: every other series in its present order at the bottom, then Series24,
// 1, 2, 3, 4, 5, 6, 8, 10, 11, 14, 15, 16, 17, 18, 23, the front traces in their order, Series30 ..
// Series69 and Series27 on top. A current order holding fewer than 8 series comes back unchanged.
std::vector<int> ExtraLimitsDrawOrder(const std::vector<int>& current, const std::array<int, 8>& frontTraces);
// Ctrl+J: the extra limit lines shown or hidden in turn, and the drawing order above.
void ToggleExtraLimits(ChartModel& chart, ChartViewState& view);

}  // namespace quorvel
