#pragma once

// The rows of the main window's grids as data: the project grid (ValueListEditor1), the RF
// coverage grid (ValueListEditor2 of the coverage frame) and the two print grids of the peak
// lists. The windows only show these models.

#include <QStringList>

#include <array>

#include "core/app_state.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/value_list_model.h"

namespace quorvel {

// Grid rows of the two real-time segment rows, which the Options window shows and hides.
struct RealtimeRowIndex {
    int set1Row = 0;
    int set2Row = 0;
};

// Appends the 31 project rows (26 keyed rows and 5 one-pixel separators at rows 5, 10, 15, 20
// and 28) with their values, styles, read-only flags and pick lists; then hides "Detector",
// "Sweep [ms]", "RBW [Hz]", "PreAmp" and "Attenuator [dB]" (they keep their values).
RealtimeRowIndex FillProjectGrid(ValueListModel& grid, const FilePickLists& files);

// Appends the 14 rows of the RF coverage grid.
void FillCoverageGrid(ValueListModel& grid, const FilePickLists& files);

// The keys the program looks rows up by, in English until a language is applied.
struct ProjectRowKeysRec {
    QStringList project;   // the keyed rows of the project grid, in grid order
    QStringList coverage;  // the coverage rows, in grid order
};
ProjectRowKeysRec DefaultProjectRowKeys();

// Print grids (StringGrid1, StringGrid2): 2 rows, 12 columns, two header rows.
inline constexpr std::array<int, 12> kPrintGridColumnWidths = {30, 35, 90, 40, 40, 40,
                                                               35, 90, 40, 40, 40, 40};
void SetUpPrintGrid(StringGrid& grid);

}  // namespace quorvel
