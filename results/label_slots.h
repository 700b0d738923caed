#pragma once

// The chart labels without the window: the 50 slots in use from slot 1 without gaps, the three
// create commands, the time stamp, the right-click anchor, "float", "edit", "clear" with its
// close-up and the resets. The chart panel (results/ui) measures the texts, draws the labels and
// asks for the edited text.

#include <QColor>
#include <QSize>
#include <QString>

#include "results/chart_overlay.h"

namespace quorvel {

namespace LabelMessage {
inline constexpr int kLabelsFull = 155;      // "Info: maximum markers reached"
inline constexpr int kStampsFull = 167;      // "Warning: maximum markers reached"
inline constexpr int kBeforeDeleting = 171;  // "Before deleting mark number:"
}  // namespace LabelMessage

// The look every label takes: the colour settings LabelsTxt and LabelsBG and [Labels] Transparent.
struct LabelLook {
    QColor text = Qt::red;
    QColor background = Qt::yellow;
    bool transparent = false;
};

// The lowest free slot, 0 when all 50 are taken.
int FreeLabelSlot(const ChartMarks& marks);
// A new floating label in the lowest free slot at 15 x slot + 20 px, sized to `textSize` (+10,
// +4); 0 (nothing changed) when all slots are taken.
int CreateChartLabel(ChartMarks& marks, const QString& text, int fontSize, const LabelLook& look,
                     QSize textSize);
// The slot of the time-stamp label, -1 when there is none. The role belongs to the label, so it
// follows the label when the slots close up and goes with it.
int TimeStampSlot(const ChartMarks& marks);

// "TimeStamp": renews the stamp's text when there is one (the result is its slot); otherwise a
// new stamp label as CreateChartLabel (0 when the slots are full).
int StampTime(ChartMarks& marks, const QString& now, int fontSize, const LabelLook& look, QSize textSize);
// The stamp refresh of "Copy Clipbd": the stamp label's text becomes `now`; false without one.
bool RefreshTimeStamp(ChartMarks& marks, const QString& now);

// Right click on slot s: the anchor from the label's left edge and top in chart units (rounded
// half away from zero), and s becomes the current slot.
void TakeLabelAnchor(ChartMarks& marks, int s, double leftKhz, double topLevel);
// "float" on the current slot: Float 0 <-> -1; false when no label is current.
bool ToggleCurrentLabelFloat(ChartMarks& marks);
// The current slot's label, or nullptr (no label right-clicked, or its slot is empty).
ChartLabelSlot* CurrentLabel(ChartMarks& marks);
// "clear": frees the current slot (when 1 .. 50) and closes the gap: later labels move down one
// slot with all their fields. The current slot number stays.
void DeleteCurrentLabel(ChartMarks& marks);
// "Clear all", the chart's "Clr All" and a chart load: every slot free, X = Y = 0, Float -1; the
// time-stamp role goes with its label.
void ClearAllLabels(ChartMarks& marks);
// Every label gets the look.
void RestyleLabels(ChartMarks& marks, const LabelLook& look);

}  // namespace quorvel
