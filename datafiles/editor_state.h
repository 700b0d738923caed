// The table editor's state outside its window, and the rules of opening and closing it that do
// not need the window: which kind of table it holds, whether an editor from the Setup menu is open,
// the unit word of the cursor read-out, and what the main chart looked like before the editor
// took it over (series states and axis ranges), with the per-kind set-up of the grid.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace quorvel {

class ChartModel;
class TableDocument;

// EditorKind: which table the editor grid holds; 0 until the first opening, then kept.
namespace editor_kind {
inline constexpr int kNone = 0;
inline constexpr int kLimit = 1;
inline constexpr int kCable = 2;
inline constexpr int kLisn = 3;
inline constexpr int kSegments = 4;
inline constexpr int kAmplifier = 5;
inline constexpr int kAntenna = 6;
}  // namespace editor_kind

// True for the five frequency tables (every kind but segments and none).
bool IsFrequencyTableKind(int kind);

// The main chart's axes when the editor window was shown: bottom (kHz) and left minimum and maximum.
struct SavedAxisRangeRec {
    double BottomMin = 0;
    double BottomMax = 0;
    double LeftMin = 0;
    double LeftMax = 0;
};

struct EditorState {
    int EditorKind = editor_kind::kNone;
    // An editor opened from the Setup menu is open; the measurement start refuses while it is on.
    bool EditorOpen = false;
    // The unit word the chart's cursor read-out puts after the Edit series' value.
    QString EditorUnitText = QStringLiteral("dB");
    // Active state of every series of the main chart (index: series number - 1) at the opening
    // that found EditorOpen off.
    std::vector<bool> SavedSeriesActive;
    SavedAxisRangeRec SavedAxisRange;
    // A CSV import is running in the editor: the Setup openers and every editor action but
    // Cancel wait for it.
    bool ImportRunning = false;
};

// Series6 "Edit" off, then the Active state of every series stored in SavedSeriesActive, then all
// series off.
void ClearEditSeries(EditorState& editor, ChartModel& chart);
// Every series back to its stored state (a series without a stored state stays as it is); the
// Edit series' line pen hidden.
void LogChartSeriesList(const EditorState& editor, ChartModel& chart);
// The axis ranges of the chart into SavedAxisRange, and back (each axis set as a whole, so no
// bound is refused on the way).
void StoreAxisRange(EditorState& editor, const ChartModel& chart);
void RestoreAxisRange(const EditorState& editor, ChartModel& chart);

// The same as the table's ClearEditorGrid: data cells and their colours emptied, two rows left.
void ResetEditorGrid(TableDocument& table);

// How the editor looks for one kind of table.
struct EditorKindSetup {
    int Kind = editor_kind::kNone;
    int CaptionText = 0;            // catalogue number of the window caption
    bool SetsUnitText = false;      // segments leave EditorUnitText alone
    QString UnitText;               // EditorUnitText and the title of column 2 (frequency tables)
    QString Label6;                 // the level unit beside the range edits
    QStringList Headers;            // row 0, from column 0
    std::vector<int> ColumnWidths;  // from column 0
    int GridWidthExtra = 24;        // grid width = sum of the widths + this
    QString FirstRowLabel;          // "Freq1" or "SEG1"
    bool CsvGroup = false;          // Import CSV, Format CSV, Cancel, Reduction, its step and label
    bool I2EGroup = false;          // the I2E labels and boxes, set to "none"
    bool PlotGroup = false;         // range edits, their labels, lin/log, Autoscale, Verify&Show
    bool CurrentCellToFirst = false;
    QString FileMask;  // the file list's mask
    int ColCount() const { return static_cast<int>(ColumnWidths.size()); }
    int GridWidth() const;
};

// The set-up of a kind 1 to 6 (kind 0 and others: an empty set-up with Kind 0).
EditorKindSetup EditorSetupFor(int kind, bool importCsv, bool receiverEdition);

// The grid's part of a kind set-up: column count (colours growing with it), the titles, the
// first row's label, the current cell, then ResetEditorGrid. The table's name box is emptied and,
// for LISN tables, the I2E boxes read "none".
void ApplyKindToTable(TableDocument& table, const EditorKindSetup& setup);

// The pick lists of the segment grid, StringList1 to StringList5 (detector, preamplifier,
// attenuation, real-time or filter bandwidth, real-time window); the receiver edition has its
// filter bandwidths in list 4 and no list 5 (empty).
QStringList EditorPickList(int listNumber, bool receiverEdition);
// The segment grid column a list's box floats over (7, 6, 5, 8, 10), and the list of a column
// (0 for a column without one; column 10 has none in the receiver edition).
int PickListColumn(int listNumber);
int PickListOfColumn(int column, bool receiverEdition);

// The files of a kind below the data-file folder and its sub-folders (not those beginning with
// "."), as paths relative to that folder, sorted ignoring case.
QStringList ListEditorFiles(const QString& dataFileFolder, const QString& mask);

}  // namespace quorvel
