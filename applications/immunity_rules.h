#pragma once

// The immunity window's rules without the window: the validation of its two value lists, which
// rows and controls each calculator page shows, the ISO 11452-4 current profile, the calibration
// frequency list, the file-row look-ups and the keep-file question of the file pickers.

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

class Dialogs;

// Frequency rule: every "." removed (thousands dots), FreqTextToHz ("," as decimal mark, K/M/G),
// then a whole number inside [low, high], else the default text.
QString ImmunityFrequencyRule(const QString& text, double low, double high, const QString& def);
// Level rule: FreqTextToHz, then 2 decimals inside -40..40 with trailing zeros removed, else "-2.6".
QString ImmunityLevelRule(const QString& text);

// How a value-list row is checked when the user leaves its cell.
enum class ImmunityRowCheck { None, Frequency, Level, LoadFile };
struct ImmunityRowRule {
    int list;  // 1 ValueListEditor1, 2 ValueListEditor2
    int row;
    const char* key;  // the English key
    const char* initial;
    ImmunityRowCheck check;
    double low;
    double high;
    const char* def;
};
// Every row of both lists, in list and row order.
const ImmunityRowRule* ImmunityRowRules(int& count);
const ImmunityRowRule* FindImmunityRowRule(int list, int row);
// The text a row keeps after its check (unchanged for rows without a text rule).
QString ValidateImmunityRow(int list, int row, const QString& text);

// Row numbers.
namespace immunity_row {
inline constexpr int kFreqStart = 1, kFreqStop = 2, kFreqStep = 3, kCalibrationLevel = 4, kVswrBridge = 5;
inline constexpr int kCalibration = 1, kStartSweep = 2, kStopSweep = 3, kStepSweep = 4, kDwell = 5,
                     kConstant = 6, kMode = 7, kLevelMa = 8, kCurrentProbe = 9;
}  // namespace immunity_row

// What a calculator page shows.
struct ImmunityPageLayout {
    bool calibrationRow;
    bool vswrBridgeRow;
    bool levelMaRow;
    bool currentProbeRow;
    bool calibrationGroup;   // GroupBox1
    bool freqLabel;          // Label2
    bool chartButton;        // Button9
    bool currentMonitoring;  // CheckBox4
};
ImmunityPageLayout ImmunityPageLayoutFor(int page);

// The ISO 11452-4 frequency profile of a value x (a current) at f Hz: x/3 below 1 MHz, rising
// linearly to x at 3 MHz, x up to 200 MHz, falling as 200 MHz / f to x/2 at 400 MHz, x/2 above.
double IsoCurrentProfile(double x, qint64 f);
// The straight line through (x_lo, y_lo) and (x_hi, y_hi) at x; callers pass distinct x values.
// (The receiver's segment code has a routine of the same name with its own argument order.)
namespace immunity {
double InterpolateLinear(double x, double yHi, double yLo, double xHi, double xLo);
}

// The calibration list: start, each point step percent (whole Hz, at least 1 Hz) above the one
// before, and stop as the last point.
qint64 NextCalibrationFrequency(qint64 f, int stepPercent);
// The number of points of that list (stop > start).
int CountCalibrationPoints(qint64 start, qint64 stop, int stepPercent);
// The calibration target of the ramped ISO methods: the level taken as a current into 50 ohm,
// scaled by the current profile at f, and expressed again in dBm.
double RampTargetDbm(double levelDbm, qint64 f);

// What "Calibrate" and "Save Calibration File" do on a page with the SM mode item of ComboBox1.
enum class CalibrateAction { Nothing, RampOff, RampOn, ForwardPower };
CalibrateAction CalibrateActionFor(int page, int smMode);
enum class CalibrationSaveAction { Nothing, CalibrationDialog, CalibrationNoDialog, ForwardPowerDialog };
CalibrationSaveAction CalibrationSaveActionFor(int page, int smMode);

// After a file dialog: the picked name, or when the dialog was cancelled ("none") while the cell
// names a file, the box "keep file" / "Cancel set to none" decides: Yes keeps the old name.
QString ConfirmKeepFile(const QString& picked, const QString& cell, Dialogs& dialogs);

// A file row's value as a path: the first existing file of folder + value over the folders in
// order (names looked up regardless of case). Nothing for "none", an empty value, an absolute
// path or one with a ".." step, or when no folder holds the file.
std::optional<QString> ResolveImmunityFile(const QStringList& folders, const QString& value);
// The value is a name the rows accept (not absolute, no "..").
bool IsSafeRowFileName(const QString& value);
// A file picked in a dialog as a file row names it: relative to the row's folder ("sub/a.icl").
// The paths are compared as written and, failing that, with the real paths of both folders, so
// that a file reached another way (through a link in the data root's path) is taken too; the
// file's own name is kept. Nothing for a file outside the folder or a name the rows refuse.
std::optional<QString> RowFileName(const QString& path, const QString& rowFolder);

}  // namespace quorvel
