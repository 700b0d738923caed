// What the main chart shows beside its series store: the level unit display (the unit word and
// offset, the three unit boxes "dBuV", "dBpW", "dBm" with their visibility) and the captions the
// extra limit lines show at their first point. Headless; the main window shows the boxes, the
// chart widget the captions, and the left axis title lives on the store's axis.
#pragma once

#include <QString>
#include <array>

#include "platform/chart/chart_model.h"

namespace quorvel {

// The three unit boxes: CheckBox29 "dBuV", CheckBox30 "dBpW", CheckBox31 "dBm".
enum class LevelUnitBox { Dbuv, Dbpw, Dbm };

// The left axis title the "dBuV" box sets (two blanks after the first word).
inline const QString kDbuvAxisTitle = QStringLiteral(u"dB\u00B5V  (dB\u00B5V/m, dB\u00B5A, dB\u00B5A/m)");

struct ChartDisplayState {
    static constexpr int kCaptionCount = ChartRole::ExtraLimit2Last - ChartRole::ExtraLimit1First + 1;

    // The level unit word shown with chart levels ("dBµV", "dBµV/m", "dBµA", "dBµA/m", "dBm", "dBpW").
    QString ChartUnitText = QStringLiteral(u"dB\u00B5V");
    // dB added to dBµV levels for display: 0 (dBuV), -106.9897 (dBm), -17 (dBpW).
    double ChartUnitOffset = 0.0;
    bool CheckBox29 = true;   // "dBuV" ticked
    bool CheckBox30 = false;  // "dBpW" ticked
    bool CheckBox31 = false;  // "dBm" ticked
    bool UnitBoxesVisible = true;

    // Captions of Series30 .. Series69, by series number less 30. Kept when the series are emptied.
    std::array<QString, kCaptionCount> ExtraLimitCaptions;

    // Empty for a number outside 30 .. 69; setting such a number does nothing.
    QString ExtraLimitCaption(int seriesNumber) const;
    void SetExtraLimitCaption(int seriesNumber, const QString& caption);
    // The mark text of a point: the caption at point 0 of Series30 .. Series69, else empty.
    QString MarkText(int seriesNumber, int pointIndex) const;

    bool Ticked(LevelUnitBox box) const;
};

// A unit box becoming ticked, as its click handler does it: the other two are unticked (their
// handlers do not run), and the offset, the left axis title and the unit word follow the box.
void TickLevelUnitBox(ChartDisplayState& display, ChartAxis& leftAxis, LevelUnitBox box);

// Empties the further lines of limit 1 (Series30 .. Series49) or limit 2 (Series50 .. Series69);
// any other value does nothing. Looks, pen styles, marks and captions stay.
void ClearExtraLimitSeries(ChartModel& chart, int which);

}  // namespace quorvel
