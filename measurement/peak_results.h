#pragma once

// The peak and quasi-peak results of both sets while the program runs: what the evaluation finds,
// what re-measurement adds, and what saving, printing and the chart marks read. The main window
// shows them (measurement/ui); tests build them without any window.
//
// Per set (set 1 / set 2): the visible peak list (ListBox1 / ListBox7) with its selection, the
// hidden frequency and level lists (ListBox3, ListBox4 / ListBox9, ListBox10), the quasi-peak list
// (ListBox2 / ListBox8) with its hidden frequency and level lists (ListBox5, ListBox6 /
// ListBox11, ListBox12), the ";"-separated text lists (Set1PeakTexts / Set2PeakTexts and
// Set1QpTexts / Set2QpTexts), the print grid (StringGrid1 / StringGrid2) and the caption suffix
// (Set1PeakCountText / Set2PeakCountText). The four lists an evaluation fills peak by peak are
// PeakTextLists: they hold the evaluation's numbers and make the texts when read.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "measurement/peak_text_list.h"
#include "platform/widgets/string_grid.h"

namespace quorvel {

struct PeakSetResults {
    PeakSetResults();

    PeakTextList peakLines;      // ListBox1 / ListBox7
    std::vector<bool> selected;  // their selection (multi-selection), one flag per line
    PeakTextList peakFreqs;      // ListBox3 / ListBox9: kHz, 2 decimals
    PeakTextList peakLevels;     // ListBox4 / ListBox10: dBuV, 2 decimals
    QStringList qpLines;         // ListBox2 / ListBox8
    QStringList qpFreqs;         // ListBox5 / ListBox11
    QStringList qpLevels;        // ListBox6 / ListBox12
    PeakTextList peakTexts;      // Set1PeakTexts / Set2PeakTexts: n;f;L;m;lim;dlim;det;
    QStringList qpTexts;         // Set1QpTexts / Set2QpTexts: n;bw;f;freq;L;
    StringGrid printGrid;        // StringGrid1 / StringGrid2
    QString peakCountText;       // Set1PeakCountText / Set2PeakCountText: " [n]"

    // Appends a peak line, unselected.
    void AddPeakLine(const QString& line);
    // Appends the line of row `index` of an evaluation's rows, unselected.
    void AddPeakRow(const std::shared_ptr<const PeakRowTexts>& rows, int index);
    // The peak list emptied with its selection.
    void ClearPeakLines();
    void SelectAll(bool on);
    bool IsSelected(int index) const;
    int SelectedCount() const;
};

struct PeakResults {
    std::array<PeakSetResults, 2> sets;

    // The margins of the sets (project items GAP1 and GAP2), dB.
    double Gap1 = 0;
    double Gap2 = 0;
    // The current-probe geometry of the loaded LISN or probe table, metres; 0: none.
    double I2ELength = 0;
    double I2EDistance = 0;

    // Set 1 or 2 (any other number gives set 2's).
    PeakSetResults& Set(int set) { return sets[set == 1 ? 0 : 1]; }
    const PeakSetResults& Set(int set) const { return sets[set == 1 ? 0 : 1]; }
    double Gap(int set) const { return set == 1 ? Gap1 : Gap2; }

    PeakTextList& Set1PeakTexts() { return sets[0].peakTexts; }
    PeakTextList& Set2PeakTexts() { return sets[1].peakTexts; }
    QStringList& Set1QpTexts() { return sets[0].qpTexts; }
    QStringList& Set2QpTexts() { return sets[1].qpTexts; }
    QString& Set1PeakCountText() { return sets[0].peakCountText; }
    QString& Set2PeakCountText() { return sets[1].peakCountText; }
};

}  // namespace quorvel
