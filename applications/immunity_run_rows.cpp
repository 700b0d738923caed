/*
 * Locks the immunity rows that a run reads, and refuses late edits to them. SetLocked first gives
 * back each row it locked before, from locked_. When locking, it finds each pair of kRunRows
 * through findRow_, records the row's style, read-only flag and value, and makes it a plain
 * read-only row. Refuse only matches between SetLocked(true) and the next SetLocked call.
 */
#include "applications/immunity_run_rows.h"

#include <utility>

#include "applications/immunity_rules.h"

namespace quorvel {

namespace r = immunity_row;

namespace {
// Pairs of grid number (1 or 2) and immunity row; a pair that findRow_ does not find is skipped,
// never locked.
constexpr std::pair<int, int> kRunRows[] = {{1, r::kCalibrationLevel},
                                            {1, r::kVswrBridge},
                                            {2, r::kCalibration},
                                            {2, r::kLevelMa},
                                            {2, r::kCurrentProbe}};
}  // namespace

void ImmunityRunRows::SetLocked(bool locked) {
    for (const LockedRow& l : locked_) {
        List(l.list).SetStyle(l.modelRow, l.style);
        List(l.list).SetReadOnly(l.modelRow, l.readOnly);
    }
    // The rows are restored and cleared before locking again, so a second SetLocked(true) records
    // each row's own style and flag, not the locked Simple read-only ones.
    locked_.clear();
    if (!locked) return;
    for (const auto& [listNumber, base] : kRunRows) {
        ValueListModel& list = List(listNumber);
        const int row = findRow_(listNumber, base);
        if (row < 0) continue;
        locked_.push_back({listNumber, base, row, list.Style(row), list.ReadOnly(row), list.Value(row)});
        // A plain read-only row takes no typing, no list and no "..." button.
        list.SetStyle(row, EditStyle::Simple);
        list.SetReadOnly(row, true);
    }
}

bool ImmunityRunRows::Refuse(int list, int row) {
    for (const LockedRow& l : locked_) {
        if (l.list != list || l.row != row) continue;
        List(list).SetValue(l.modelRow, l.value);
        return true;
    }
    return false;
}

}  // namespace quorvel
