/*
 * Applies the main chart's display rules to ChartAxis, ChartModel and ChartViewState without a
 * window, and posts each axis switch as a catalogue message on the main panel through Inform. The
 * label helpers format axis texts and choose level steps and decade labels. DecadeLabelsFor also
 * decides when CheckDecadeFallBack must drop the log axis. TickLogBox, UntickLogBox and
 * CheckDecadeFallBack keep LogTicked and the axis's logarithmic flag in step. The clear lists and
 * ExtraLimitsDrawOrder name series by ChartRole numbers.
 */
#include "results/chart_view.h"

#include <algorithm>
#include <cmath>

#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/utils_freq.h"

namespace quorvel {

namespace {

void Inform(int number) {
    MainMessagePanel().AddMessage(kMessageBlack, MessageText(number));
}

}  // namespace

QString LeftAxisLabelText(const QString& label, double unitOffset) {
    // A label that parses as a number is shifted and rounded: "40" with offset -107 gives "-67".
    const auto value = ParseFormatReal(label);
    if (!value) return label;
    return FormatFixed(*value + unitOffset, 0);
}

QString BottomAxisLabelText(double khz, bool khzMhz) {
    // The axis writes its values as "###0.###" in the program's separator; the kHz routines read
    // that text (a "," as ".").
    const QString plain = FormatUpToDecimals(khz, 3);
    return khzMhz ? FormatFreqKhz(plain) : FormatFreqKhzOnly(plain);
}

double LevelLabelStep(double span, double axisPixels, double labelPixels) {
    double step = 10;
    // A non-positive, NaN or infinite input keeps the first step, 10.
    if (!(span > 0) || !(axisPixels > 0) || !(labelPixels > 0) || !std::isfinite(span)) return step;
    const double room = axisPixels / (labelPixels * 1.1);
    // 10, 20, 50, 100, 200, 500, ...: the steps of a 1-2-5 scale.
    const double factors[3] = {2, 2.5, 2};
    // With span 100, a 200 px axis and 20 px labels, room is 9.09. 100/10 = 10 labels is too many,
    // so the step becomes 20, and 100/20 = 5 fits. The step also stops growing once it reaches the
    // span.
    for (int i = 0; span / step > room && step < span; ++i) step *= factors[i % 3];
    return step;
}

DecadeLabels DecadeLabelsFor(double min, double max) {
    double base = min;
    // Below 1e10 the last match wins, so base is the smallest b from 1 to 1e8 with min < 10b, or
    // 1e9 if none. For min 250 that gives 100.
    if (min < 1e10) {
        base = 1e9;
        for (double b = 1e8; b >= 1; b /= 10)
            if (min < b * 10) base = b;
    }
    DecadeLabels labels;
    double value = base;
    // The chart draws at most 2000 labels.
    while (max > 10 * value && labels.values.size() < 2000) {
        value *= 10;
        labels.values.push_back(value);
    }
    labels.fallBack = labels.values.empty();
    return labels;
}

bool TickLogBox(ChartViewState& view, ChartAxis& bottom) {
    // A zero minimum is accepted here; the decade check floors it at kLogAxisFloorKhz.
    if (bottom.Minimum() >= 0 && bottom.Maximum() > bottom.Minimum()) {
        view.LogTicked = true;
        bottom.SetLogarithmic(true);
        Inform(ChartMessage::kLogAxis);
        return true;
    }
    Inform(ChartMessage::kNoLogBelowZero);
    // Unticking posts message 116 after 115.
    UntickLogBox(view, bottom);
    return false;
}

void UntickLogBox(ChartViewState& view, ChartAxis& bottom) {
    view.LogTicked = false;
    bottom.SetLogarithmic(false);
    Inform(ChartMessage::kLinearAxis);
}

bool CheckDecadeFallBack(ChartViewState& view, ChartAxis& bottom) {
    if (!bottom.Logarithmic()) return false;
    // The floor stands in for a minimum of zero or below, which has no decade base.
    const double min = std::max(bottom.Minimum(), kLogAxisFloorKhz);
    if (!DecadeLabelsFor(min, bottom.Maximum()).fallBack) return false;
    Inform(ChartMessage::kLogSwitchedOff);
    Inform(ChartMessage::kChangeZoomForLog);
    bottom.SetLogarithmic(false);
    // This is recorded before UntickLogBox clears LogTicked, so it keeps whether the box was
    // ticked.
    view.LogModeSuspended = view.LogTicked;
    UntickLogBox(view, bottom);
    return true;
}

void ApplyUndoZoomRows(ChartAxis& left, ChartAxis& bottom, const UndoZoomRows& rows) {
    const auto high = ParsePlainInt64(rows.high);
    const auto low = ParsePlainInt64(rows.low);
    // Both at once, so a new range wholly above or below the old one is not refused halfway.
    if (high && low)
        left.SetMinMax(double(*low), double(*high));
    else if (high)
        left.SetMaximum(double(*high));
    else if (low)
        left.SetMinimum(double(*low));
    const auto start = ParsePlainInt64(rows.start);
    const auto stop = ParsePlainInt64(rows.stop);
    // The rows are in Hz and the axis in kHz: "150000" and "30000000" give 150 to 30000 kHz. An
    // unparsable start or stop leaves the bottom axis as it is.
    if (start && stop) bottom.SetMinMax(double(*start) / 1000, double(*stop) / 1000);
}

bool AllowBottomScroll(ChartAxis& bottom, double newMinimum) {
    // A minimum of exactly 1 kHz is still allowed.
    if (newMinimum >= 1) return true;
    bottom.SetMinimum(1);
    Inform(ChartMessage::kScrollLimit);
    return false;
}

const std::vector<int>& ClearChartSeries() {
    using namespace ChartRole;
    static const std::vector<int> numbers = {Raw1,      Set1,          Raw2,      Set2,
                                             FadeKept1, Compensation1, FadeKept2, Compensation2};
    return numbers;
}

const std::vector<int>& ClearTracesSeries() {
    using namespace ChartRole;
    static const std::vector<int> numbers = {Trace1Set1, Trace1Set2, Trace2Set1,
                                             Trace2Set2, Trace3Set1, Trace3Set2};
    return numbers;
}

const std::vector<int>& ClearAllSeries() {
    using namespace ChartRole;
    static const std::vector<int> numbers = {
        Raw1,       Set1,       Raw2,       Set2,    Lim1,      Lim2,          Cable,      Lisn,
        Amp,        Ant,        Margin1,    Margin2, Edit,      Trace1Set1,    Trace1Set2, Trace2Set1,
        Trace2Set2, Trace3Set1, Trace3Set2, Math,    FadeKept1, Compensation1, FadeKept2,  Compensation2};
    return numbers;
}

void ClearSeries(ChartModel& chart, const std::vector<int>& numbers) {
    for (int n : numbers) chart.Series(n).Clear();
}

std::vector<int> ExtraLimitsDrawOrder(const std::vector<int>& current,
                                      const std::array<int, 8>& frontTraces) {
    if (current.size() < 8) return current;
    // These fixed series sit above all others, and the front traces, extra limits and Math follow,
    // so Math ends on top.
    std::vector<int> top = {ChartRole::Spare24, 1, 2, 3, 4, 5, 6, 8, 10, 11, 14, 15, 16, 17, 18,
                            ChartRole::Spare23};
    top.insert(top.end(), frontTraces.begin(), frontTraces.end());
    for (int n = ChartRole::ExtraLimit1First; n <= ChartRole::ExtraLimit2Last; ++n) top.push_back(n);
    top.push_back(ChartRole::Math);
    std::vector<int> order;
    order.reserve(current.size());
    // The reorder takes two passes. Series outside the top list keep their order at the bottom.
    // Then the top list's series that are present in current are appended in the top list's order;
    // absent ones are not added.
    for (int n : current)
        if (std::find(top.begin(), top.end(), n) == top.end()) order.push_back(n);
    for (int n : top)
        if (std::find(current.begin(), current.end(), n) != current.end()) order.push_back(n);
    return order;
}

void ToggleExtraLimits(ChartModel& chart, ChartViewState& view) {
    // With fewer than 8 series the flag is not toggled either.
    if (chart.SeriesCount() < 8) return;
    view.ExtraLimitsShown = !view.ExtraLimitsShown;
    // Each extra limit line's active state follows the new flag before the order is rebuilt from
    // the chart's present order.
    for (int n = ChartRole::ExtraLimit1First; n <= ChartRole::ExtraLimit2Last; ++n)
        chart.Series(n).SetActive(view.ExtraLimitsShown);
    chart.SetDrawOrder(ExtraLimitsDrawOrder(chart.DrawOrder(), view.FrontTraceOrder));
}

}  // namespace quorvel
