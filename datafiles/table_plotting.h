// Drawing a table (one frequency in Hz and one level a row, in grid columns 1 and 2) into a chart
// series: between two rows a point every 4 kHz, the level interpolated linearly over frequency
// ("lin", CheckBox2 ticked) or over the decimal logarithm of frequency ("log"). These series are
// the working copies of the limit and correction tables: the correction and peak search read them
// between their points. The series keep the steps as runs (platform/chart/table_points.h), so a
// table over the whole frequency range costs a few runs, not millions of points in memory.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace quorvel {

class ChartModel;
class ChartSeries;
class Dialogs;
class TableDocument;

// A stepped pair that would take a series past this many points is refused with the error box:
// room for a table from 0 Hz to 50 GHz at 4 kHz steps, while a mistyped frequency of a few THz
// does not hand the readers that list every point (exports, chart files) billions of them.
inline constexpr long long kMaxPlotPoints = 12'600'000;
// Points in rising x are kept as runs, a few dozen for a whole table. Where rows go back in
// frequency (a swapped pair, or a zigzag 9 kHz, 25 GHz, 9 kHz, ...), the points are put in order
// among those drawn before: what no other point falls between stays runs, what interleaves
// becomes single points. Only a point drawn below the highest frequency drawn before it can
// interleave; such points may number this many, and the pair that would pass it is refused with
// the error box, which names the first row that went back (the points before the pair stay). Room
// for a table over 9 kHz to 2 GHz drawn twice, while a table that goes back and forth does not lay
// out millions; a table with one pair of rows swapped is drawn whole.
inline constexpr long long kMaxOutOfOrderPlotPoints = 1'000'000;
inline constexpr double kPlotStepKhz = 4.0;

struct TablePlotEnv {
    // The chart whose axes autoscale sets; nullptr: no axes to set.
    ChartModel* Chart = nullptr;
    // Where the error box goes; nullptr: the program's dialogs service.
    Dialogs* Boxes = nullptr;
    // ENA_HIGH_RES_LIMFILE: limit end points in Hz / 1000 instead of whole kHz.
    bool HighResLimFile = false;
    // The table is the one the editor window shows, and that window is the active one: only then
    // is the Reduction step used to skip rows.
    bool EditorActive = false;
};

// What autoscale writes into the editor's range edits Edit1, Edit2 (Hz), Edit4, Edit5 (level).
struct RangeEditTexts {
    QString Edit1;
    QString Edit2;
    QString Edit4;
    QString Edit5;
    bool operator==(const RangeEditTexts&) const = default;
};

// A limit line and, when margin is not 0, the same line lowered by margin into the margin series.
// Flat pairs give their two end points only; end points are rounded to whole kHz unless
// HighResLimFile. Levels take "." only. With autoscale 1 the chart's axes are fitted and the edit
// texts returned. A pair that cannot be drawn (equal frequencies, a frequency of 0 Hz or below or
// of 2^63 Hz or more) shows "error in data definition" and ends the drawing; a pair refused for
// one of the point caps above shows that text followed by ": more than 12,600,000 points" (or,
// out of order, ": rows out of frequency order from row 32, more than 1,000,000 points from
// there", with the first row that went back).
std::optional<RangeEditTexts> PlotLimitWithMargin(const TableDocument& table, const TablePlotEnv& env,
                                                  ChartSeries& limitSeries, ChartSeries& marginSeries,
                                                  const QColor& limitColour, const QColor& marginColour,
                                                  int autoscale, double margin);

// Any other table into one series; levels take "." or ",". Every pair is stepped, then the last
// visited row gets a closing point at its whole kHz. With Reduction ticked every visited row is
// one point (rows 1, 1+n, ... while the editor is active, else every row). With autoscale 1 and at
// least one pair seen, the axes are fitted and the edit texts returned. A pair that cannot be
// drawn shows "error in data definition: " with its row and values and ends the drawing; refused
// for a point cap, the box says which, as for the limit.
std::optional<RangeEditTexts> PlotGridTable(const TableDocument& table, const TablePlotEnv& env,
                                            ChartSeries& series, const QColor& colour, int autoscale);

}  // namespace quorvel
