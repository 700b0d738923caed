// Limit files (*.lim): the main limit line in [Data], its unit in [General] Units, and up to
// twenty further lines [Data_Limit1] .. [Data_Limit20] with caption, colour, pen style, points
// and breaks.
#pragma once

#include <QString>

namespace quorvel {

struct DataFileEnv;
class ChartAxis;
class ChartModel;
class ChartSeries;
class IniFile;
class TableDocument;
struct ChartDisplayState;

// The unit text a file without one stands for (one blank after the first word).
inline const QString kDefaultLimitUnits = QStringLiteral(u"dB\u00B5V (dB\u00B5V/m, dB\u00B5A, dB\u00B5A/m)");
inline const QString kExtraLimitSectionPrefix = QStringLiteral("Data_Limit");
inline constexpr int kExtraLimitLineCount = 20;

// Reads a limit file into the table (see table_files.h for the path, ask and result). Every
// successful read sets the chart's left axis title from Units and resets the level unit display
// to dBuV. Then by mode: 0 keeps the further lines in the table's store (for SaveLimFile); 1 draws
// them into Series30 .. Series49, 2 into Series50 .. Series69 (callers empty those first with
// ClearExtraLimitSeries), with their captions; any other mode reads the main line only. A point
// of a further line that is no number is reported in red and skipped.
bool LoadLimFile(TableDocument& table, const DataFileEnv& env, ChartModel& chart, ChartDisplayState& display,
                 int mode, const QString& path, QChar ask);

// Saves the table's main line up to the first row without a frequency (rows after it are named in
// a question first, BeginTableSave), its Units, and the further lines kept by the last mode-0 read
// of this table, to a file picked in the save dialog (proposal Edit3, else the data folder).
bool SaveLimFile(const TableDocument& table, const DataFileEnv& env);

// The two treatments of one further line.
void KeepExtraLimitLine(TableDocument& table, const IniFile& ini, const QString& section);
void PlotExtraLimitLine(const IniFile& ini, const QString& section, int seriesNumber, ChartSeries& series,
                        ChartDisplayState& display, const DataFileEnv& env, const QString& fileName);

// [General] Units as the program understands it: taken as read from a UTF-8 line; from a line
// read as Windows-1252 turned back into those bytes and read as UTF-8 (invalid bytes become
// U+FFFD). Empty when the key is missing or empty.
QString LimitUnitsText(const IniFile& ini);

// The level unit display after a limit read: the axis title becomes the units text (the default
// for an empty one), the unit display goes back to dBuV (the dBuV box's handler runs when that box
// was not ticked, and sets its own title), and units written exactly as dBuV, dBuV/m, dBuA or
// dBuA/m (u or µ) set the unit word; all but dBuV hide the unit boxes.
void ResetLevelUnitDisplay(ChartDisplayState& display, ChartAxis& leftAxis, const QString& unitsText);

}  // namespace quorvel
