/*
 * Keeps a set's peak lines and their selection flags in step. Every way of adding or clearing
 * lines changes both, so flag i always belongs to line i.
 */
#include "measurement/peak_results.h"

#include <algorithm>

#include "measurement/project_grid_rows.h"

namespace quorvel {

PeakSetResults::PeakSetResults() {
    SetUpPrintGrid(printGrid);
}

void PeakSetResults::AddPeakLine(const QString& line) {
    peakLines << line;
    selected.push_back(false);
}

void PeakSetResults::AddPeakRow(const std::shared_ptr<const PeakRowTexts>& rows, int index) {
    peakLines.AppendRow(rows, index, PeakTextKind::Line);
    selected.push_back(false);
}

void PeakSetResults::ClearPeakLines() {
    peakLines.clear();
    selected.clear();
}

void PeakSetResults::SelectAll(bool on) {
    std::fill(selected.begin(), selected.end(), on);
}

// Any out-of-range index, negative ones included, reads as unselected rather than failing.
bool PeakSetResults::IsSelected(int index) const {
    return index >= 0 && index < static_cast<int>(selected.size()) &&
           selected[static_cast<std::size_t>(index)];
}

int PeakSetResults::SelectedCount() const {
    return static_cast<int>(std::count(selected.begin(), selected.end(), true));
}

}  // namespace quorvel
