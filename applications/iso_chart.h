#pragma once

// The ISO 11452-4 chart (Form30) without its window: the closed-loop target curve ("Set
// Current", Series1) drawn from the immunity window's rows, the measured currents ("Get
// Current", Series2) added by the closed-loop sweep, and the chart's CSV table. x is in Hz.

#include <QString>

namespace quorvel {

class ChartModel;
class ChartSeries;
class Dialogs;
struct CoreContext;

inline constexpr int kIsoTargetSeries = 1;
inline constexpr int kIsoMeasuredSeries = 2;
inline constexpr int kIsoCurveSteps = 10000;

// The chart's store: Series1 a red line of width 3, Series2 a line; the bottom axis logarithmic,
// titled "Hz", the left one "mA".
void SetUpIsoChart(ChartModel& chart);

// Series1 := 10001 points from start in steps of (stop - start) / 10000 (rounded half away from
// zero) with the profiled level. False, Series1 empty, when a text is not a number.
bool DrawIsoClTargetCurve(ChartSeries& target, const QString& start, const QString& stop,
                          const QString& level);

// The CSV table: "Freq;Set Current;Get Current;", "[Hz];[mA];[mA];", then one line per measured
// point: x with 0 decimals, the target at x with 2, the measured y with 2, each followed by ";";
// lines end in CR LF; numbers in the given decimal separator.
QString IsoChartCsv(const ChartSeries& target, const ChartSeries& measured, QChar separator);
// Writes the table to path, replacing an older file only once the new one is complete.
bool WriteIsoChartCsv(const QString& path, const ChartSeries& target, const ChartSeries& measured,
                      QChar separator, QString* error = nullptr);

// Before an export dialog: when OutPath is missing, the box "Path not found:" path / "Change to
// default directory?" with OK and Abort. OK makes DefaultOutPath the output folder (OutPath
// and Path_Out_Last); Abort gives false.
bool CheckOutPath(CoreContext& core, Dialogs& dialogs);
// After a save: with LoadLastOutPath on, the file's folder becomes OutPath and Path_Out_Last and
// the settings file is rewritten.
void RememberOutFolder(CoreContext& core, const QString& savedFile);

}  // namespace quorvel
