#pragma once

// The rows of the immunity window's two grids that a running calibration or test reads (at every
// point or step, or as the table it fills), locked while the window is busy (ImmunityBusy): each
// shows as a plain read-only row, and keeps the value it had when the run began.

#include <functional>
#include <vector>

#include "platform/widgets/value_list_model.h"

namespace quorvel {

class ImmunityRunRows {
  public:
    // `findRow(list, row)`: the grid row (of list 1 or 2) of that immunity row, -1 for none. The
    // grids are not owned.
    ImmunityRunRows(ValueListModel& list1, ValueListModel& list2, std::function<int(int, int)> findRow)
        : list1_(list1), list2_(list2), findRow_(std::move(findRow)) {}

    // Locks the rows (when a run begins) or gives them their style and read-only flag back.
    void SetLocked(bool locked);
    // True when that row of list 1 or 2 is locked; its value is put back then: an editor opened
    // before the run began may still commit, and its value does not count.
    bool Refuse(int list, int row);

  private:
    struct LockedRow {
        int list;
        int row;       // immunity_row number
        int modelRow;  // the list's row (a language change renames keys, never moves rows)
        EditStyle style;
        bool readOnly;
        QString value;
    };
    ValueListModel& List(int list) { return list == 1 ? list1_ : list2_; }

    ValueListModel& list1_;
    ValueListModel& list2_;
    std::function<int(int, int)> findRow_;
    std::vector<LockedRow> locked_;
};

}  // namespace quorvel
