/*
 * Keeps the chart's text labels in a fixed slot array in ChartMarks, used from index 1 upward;
 * index 0 is never touched. CreateChartLabel fills the lowest free slot, and DeleteCurrentLabel
 * closes the gap, so the labels in use stay in slots 1 to k in their order. The time-stamp role is
 * a flag on one slot and moves with its label. TakeLabelAnchor sets CurrentLabelSlot, which float,
 * delete and CurrentLabel then act on. Every reset slot gets Float -1.
 */
#include "results/label_slots.h"

#include "core/utils_waits.h"

namespace quorvel {

namespace {

// No range check; every caller keeps s within 1 to kChartLabelSlots.
ChartLabelSlot& Slot(ChartMarks& marks, int s) {
    return marks.ChartLabelSlots[size_t(s)];
}

void ApplyLook(ChartLabelSlot& slot, const LabelLook& look) {
    slot.textColour = look.text;
    slot.background = look.background;
    slot.transparent = look.transparent;
}

}  // namespace

int FreeLabelSlot(const ChartMarks& marks) {
    for (int s = 1; s <= kChartLabelSlots; ++s)
        if (!marks.ChartLabelSlots[size_t(s)].inUse) return s;
    // 0 can mean "none" because slot 0 is never used.
    return 0;
}

int CreateChartLabel(ChartMarks& marks, const QString& text, int fontSize, const LabelLook& look,
                     QSize textSize) {
    const int s = FreeLabelSlot(marks);
    if (s == 0) return 0;
    ChartLabelSlot& slot = Slot(marks, s);
    // Resetting first leaves nothing from an earlier occupant of the slot.
    slot = ChartLabelSlot{};
    slot.inUse = true;
    slot.text = text;
    slot.fontSize = fontSize;
    slot.Float = -1;
    ApplyLook(slot, look);
    // Each slot gets its own offset: slot 3 starts at (65, 65), and the box is the text size plus
    // 10 wide and 4 high.
    const int at = 15 * s + 20;
    slot.box = QRect(at, at, textSize.width() + 10, textSize.height() + 4);
    return s;
}

int TimeStampSlot(const ChartMarks& marks) {
    for (int s = 1; s <= kChartLabelSlots; ++s) {
        const ChartLabelSlot& slot = marks.ChartLabelSlots[size_t(s)];
        if (slot.inUse && slot.timeStamp) return s;
    }
    // -1, unlike FreeLabelSlot's 0; StampTime tests for at least 1.
    return -1;
}

int StampTime(ChartMarks& marks, const QString& now, int fontSize, const LabelLook& look, QSize textSize) {
    const int stamp = TimeStampSlot(marks);
    // Renewing the existing stamp means repeated stamps update one label instead of adding
    // another.
    if (stamp >= 1) {
        Slot(marks, stamp).text = now;
        return stamp;
    }
    const int s = CreateChartLabel(marks, now, fontSize, look, textSize);
    if (s > 0) Slot(marks, s).timeStamp = true;
    return s;
}

bool RefreshTimeStamp(ChartMarks& marks, const QString& now) {
    const int stamp = TimeStampSlot(marks);
    if (stamp < 1) return false;
    Slot(marks, stamp).text = now;
    return true;
}

void TakeLabelAnchor(ChartMarks& marks, int s, double leftKhz, double topLevel) {
    if (s < 1 || s > kChartLabelSlots) return;
    ChartLabelSlot& slot = Slot(marks, s);
    slot.X = RoundHalfAway(leftKhz);
    slot.Y = RoundHalfAway(topLevel);
    marks.CurrentLabelSlot = s;
}

ChartLabelSlot* CurrentLabel(ChartMarks& marks) {
    const int s = marks.CurrentLabelSlot;
    if (s < 1 || s > kChartLabelSlots) return nullptr;
    ChartLabelSlot& slot = Slot(marks, s);
    return slot.inUse ? &slot : nullptr;
}

bool ToggleCurrentLabelFloat(ChartMarks& marks) {
    ChartLabelSlot* slot = CurrentLabel(marks);
    if (slot == nullptr) return false;
    // 0 becomes -1 and any other value becomes 0.
    slot->Float = slot->Float == 0 ? -1 : 0;
    return true;
}

void DeleteCurrentLabel(ChartMarks& marks) {
    const int s = marks.CurrentLabelSlot;
    if (s >= 1 && s <= kChartLabelSlots) {
        // The freed slot is left unused, so the close-up below skips it.
        Slot(marks, s) = ChartLabelSlot{};
        Slot(marks, s).Float = -1;
    }
    // Close up: the labels in use stay in slots 1 .. k, in their order, with all their fields.
    int to = 1;
    // Example: slots 1, 2 and 3 in use and slot 2 deleted; slot 3 is copied to 2, then slot 3 is
    // reset.
    for (int from = 1; from <= kChartLabelSlots; ++from) {
        if (!Slot(marks, from).inUse) continue;
        if (from != to) Slot(marks, to) = Slot(marks, from);
        ++to;
    }
    for (; to <= kChartLabelSlots; ++to) {
        Slot(marks, to) = ChartLabelSlot{};
        Slot(marks, to).Float = -1;
    }
}

void ClearAllLabels(ChartMarks& marks) {
    for (int s = 1; s <= kChartLabelSlots; ++s) {
        Slot(marks, s) = ChartLabelSlot{};
        Slot(marks, s).X = 0;
        Slot(marks, s).Y = 0;
        Slot(marks, s).Float = -1;
    }
}

void RestyleLabels(ChartMarks& marks, const LabelLook& look) {
    for (int s = 1; s <= kChartLabelSlots; ++s)
        if (Slot(marks, s).inUse) ApplyLook(Slot(marks, s), look);
}

}  // namespace quorvel
