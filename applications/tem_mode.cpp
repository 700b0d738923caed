/*
 * Links the EN 61000-4-20 window to the conversion functions. CalculateSinglePoint parses the
 * calculator's texts and formats one result. CalculateSet converts the chosen set's three
 * reference traces into the raw chart series, records the set in core_.frame and then has the peak
 * lists display peaks. The option accessors read and write the split and ignore-Z settings in
 * core_.settings.
 */
#include "applications/tem_mode.h"

#include "core/core_context.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "core/number_format.h"
#include "core/settings_files.h"
#include "platform/chart/chart_model.h"

namespace quorvel {

TemMode::TemMode(CoreContext& core, ChartModel& chart, Wired<PeakLists, NoPeakLists>& peaks)
    : core_(core), chart_(chart), peaks_(peaks) {}

QString TemMode::CalculateSinglePoint(const TemPointTexts& texts, bool ignoreZ, bool split) {
    const auto f = ParseTemNumber(texts.f);
    const auto x = ParseTemNumber(texts.x);
    const auto y = ParseTemNumber(texts.y);
    // With "ignore Z" the z text is never parsed, so a blank or wrong z box does not stop the
    // calculation.
    const auto z = ignoreZ ? std::optional<double>(0.0) : ParseTemNumber(texts.z);
    const auto g = ParseTemGeometry(texts.geometry);
    const auto warn = [] {
        AddMessage(kMessageBlack, MessageText(210));
        return QString();
    };
    // Any unparseable text, or the geometry, gives message 210 and an empty result.
    if (!f || !x || !y || !z || !g) return warn();

    QString result;
    if (split) {
        // With "ignore Z" the z reading counts as 0 dBuV here.
        const auto e = TemToOatsField(kTemSplit, *f, *x, *y, *z, *g);
        // In the split form a z of 0 dBuV still adds PortPower(0) = 1e-12 to the summed power,
        // whereas the two-axis form adds nothing.
        if (!e) return warn();
        result = QStringLiteral("Hor: ") + FormatFixed(e->horizontal, 2) + QStringLiteral(" dBuV/m   ") +
                 QStringLiteral("Ver: ") + FormatFixed(e->vertical, 2) + QStringLiteral(" dBuV/m");
    } else {
        const auto e = ignoreZ ? TemToOatsField(*f, *x, *y, *g) : TemToOatsField(*f, *x, *y, *z, *g);
        if (!e) return warn();
        result = FormatFixed(*e, 2) + QStringLiteral(" dBuV/m");
    }
    // Message 209 is shown only when a result was formatted.
    AddMessage(kMessageBlack, MessageText(209));
    return result;
}

void TemMode::CalculateSet(int set, bool ignoreZ, bool split, const TemGeometryReader& geometry) {
    // Any other set number changes nothing: neither the evaluation set nor the chart.
    if (set != 1 && set != 2) return;
    core_.frame.TemEvaluationSet = set;
    // All four series are cleared whichever set is chosen, so the other set's converted trace goes
    // too.
    for (int role : {ChartRole::Set1, ChartRole::Set2, ChartRole::Raw1, ChartRole::Raw2})
        chart_.Series(role).Clear();

    const bool first = set == 1;
    const ChartSeries& x = chart_.Series(first ? ChartRole::Trace1Set1 : ChartRole::Trace1Set2);
    const ChartSeries& y = chart_.Series(first ? ChartRole::Trace2Set1 : ChartRole::Trace2Set2);
    const ChartSeries& z = chart_.Series(first ? ChartRole::Trace3Set1 : ChartRole::Trace3Set2);
    const TemOutput raw1{&chart_.Series(ChartRole::Raw1), chart_.Colours().Raw1};
    const TemOutput raw2{&chart_.Series(ChartRole::Raw2), chart_.Colours().Raw2};
    // In the split form Raw1 always takes horizontal and Raw2 vertical. Otherwise set 1 writes
    // Raw1 and set 2 writes Raw2.
    if (split)
        ConvertTemTraces(kTemSplit, x, y, z, raw1, raw2,
                         geometry);  // all three axes, whatever "ignore Z" says
    else if (ignoreZ)
        ConvertTemTraces(x, y, first ? raw1 : raw2, geometry);
    else
        ConvertTemTraces(x, y, z, first ? raw1 : raw2, geometry);
    // Peaks are displayed even when the conversion stopped early or wrote nothing.
    peaks_->DisplayPeaks();
}

bool TemMode::SplitOption() const {
    return core_.settings.Split_61000_4_20;
}

void TemMode::SetSplitOption(bool split) {
    core_.settings.Split_61000_4_20 = split;
}

bool TemMode::SaveSplitOption() {
    return SaveOption(core_, QStringLiteral("Split-61000-4-20"));
}

bool TemMode::IgnoreZOffered() const {
    return core_.settings.EN6000_Ignore_z;
}

int TemMode::TemEvaluationSet() const {
    return core_.frame.TemEvaluationSet;
}

}  // namespace quorvel
