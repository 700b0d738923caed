/*
 * Maps extra limit series numbers to caption slots, reports which level unit box is ticked, and
 * switches the unit boxes, the offset, the axis title and the unit word together. Captions live in
 * a fixed array indexed from the first extra limit series. Numbers outside that range read as
 * empty and write nothing.
 */
#include "platform/chart/chart_display_state.h"

namespace quorvel {

namespace {

bool IsExtraLimitSeries(int seriesNumber) {
    // Limit 1 and limit 2 lines are numbered back to back, so one range check covers both groups.
    return seriesNumber >= ChartRole::ExtraLimit1First && seriesNumber <= ChartRole::ExtraLimit2Last;
}

}  // namespace

QString ChartDisplayState::ExtraLimitCaption(int seriesNumber) const {
    // The slot is the series number less the first extra limit number: Series30 gives slot 0 and
    // Series69 gives slot 39.
    return IsExtraLimitSeries(seriesNumber) ? ExtraLimitCaptions[seriesNumber - ChartRole::ExtraLimit1First]
                                            : QString();
}

void ChartDisplayState::SetExtraLimitCaption(int seriesNumber, const QString& caption) {
    if (IsExtraLimitSeries(seriesNumber))
        ExtraLimitCaptions[seriesNumber - ChartRole::ExtraLimit1First] = caption;
}

QString ChartDisplayState::MarkText(int seriesNumber, int pointIndex) const {
    // Only point 0 carries text, so each extra limit line shows its caption once.
    return pointIndex == 0 ? ExtraLimitCaption(seriesNumber) : QString();
}

bool ChartDisplayState::Ticked(LevelUnitBox box) const {
    switch (box) {
        case LevelUnitBox::Dbuv:
            return CheckBox29;
        case LevelUnitBox::Dbpw:
            return CheckBox30;
        case LevelUnitBox::Dbm:
            return CheckBox31;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

void TickLevelUnitBox(ChartDisplayState& display, ChartAxis& leftAxis, LevelUnitBox box) {
    // Each flag comes from its own comparison, so exactly one box ends up ticked, whatever was
    // ticked before.
    display.CheckBox29 = box == LevelUnitBox::Dbuv;
    display.CheckBox30 = box == LevelUnitBox::Dbpw;
    display.CheckBox31 = box == LevelUnitBox::Dbm;
    switch (box) {
        case LevelUnitBox::Dbuv:
            display.ChartUnitOffset = 0.0;
            leftAxis.SetTitle(kDbuvAxisTitle);
            display.ChartUnitText = QStringLiteral(u"dB\u00B5V");
            break;
        case LevelUnitBox::Dbpw:
            // The display adds this offset to dBµV levels, so 60 dBµV is shown as 43 dBpW.
            display.ChartUnitOffset = -17.0;
            leftAxis.SetTitle(QStringLiteral("dBpW"));
            display.ChartUnitText = QStringLiteral("dBpW");
            break;
        case LevelUnitBox::Dbm:
            display.ChartUnitOffset = -106.9897;
            leftAxis.SetTitle(QStringLiteral("dBm"));
            display.ChartUnitText = QStringLiteral("dBm");
            break;
    }
}

void ClearExtraLimitSeries(ChartModel& chart, int which) {
    int first = 0;
    if (which == 1)
        first = ChartRole::ExtraLimit1First;
    else if (which == 2)
        first = ChartRole::ExtraLimit2First;
    else
        return;
    // Both groups hold 20 series, so which == 2 clears Series50 .. Series69. Only the series data
    // is cleared: the captions live in ChartDisplayState, which this function never receives.
    for (int n = first; n < first + 20; ++n) chart.Series(n).Clear();
}

}  // namespace quorvel
