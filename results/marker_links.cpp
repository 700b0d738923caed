/*
 * Adapters between the measurement layer and the chart's markers. One empties the marker tables of
 * both sets; the other writes a MarkerPeakCopy into a set's peak results, shows them and repaints
 * the chart.
 */
#include "results/marker_links.h"

#include "measurement/measurement_context.h"

namespace quorvel {

void ChartProjectMarkers::ClearSetMarkers() {
    marks_.Set1Markers.SetCount(0);
    marks_.Set2Markers.SetCount(0);
}

void PeakListMarkerDisplay::ReplacePeakDisplay(int set, const MarkerPeakCopy& copy) {
    // The peak list with its line list and count, the quasi-peak list, the hidden lists, the grid.
    m_.peakLists.ClearPeakList(set);
    PeakSetResults& r = m_.peakResults.Set(set);
    r.qpTexts.clear();
    for (const QString& line : copy.peakList) r.AddPeakLine(line);
    r.peakFreqs = copy.freqs;
    r.peakLevels = copy.levels;
    r.peakTexts = copy.peakLines;
    // Rows 0 and 1 remain the headers and the copied rows start at row 2; example: three markers
    // give five rows.
    r.printGrid.SetRowCount(2 + static_cast<int>(copy.gridRows.size()));
    for (size_t i = 0; i < copy.gridRows.size(); ++i) {
        const int row = static_cast<int>(i) + 2;
        const QStringList& cells = copy.gridRows[i];
        for (int col = 0; col < r.printGrid.ColCount(); ++col)
            r.printGrid.SetCell(col, row, col < cells.size() ? cells[col] : QString());
    }
    m_.peakView->ShowPeakResults(set);
    m_.view->RepaintChart();
}

}  // namespace quorvel
