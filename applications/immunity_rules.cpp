/*
 * Holds the immunity window's rules as tables and pure functions. These cover each value-list
 * row's check, what each calculator page shows, the ISO current profile, the calibration frequency
 * list, a level's ramp target, the calibration buttons' actions per page, and the checks on
 * file-row names. ValidateImmunityRow finds a row's entry in kRows and hands the text to the
 * frequency or level rule. ResolveImmunityFile and RowFileName both pass names through
 * IsSafeRowFileName, so a row only ever names a relative file below its folder.
 */
#include "applications/immunity_rules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/message_catalogue.h"
#include "core/path_rules.h"
#include "core/utils_freq.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"
#include "platform/dialogs/dialogs.h"

namespace quorvel {

namespace {

// Upper bound, in Hz, of the frequency rows.
constexpr double kMaxFreqHz = 7500000000.0;
using C = ImmunityRowCheck;

// clang-format off
constexpr ImmunityRowRule kRows[] = {
    {1, 1, "Freq Start[Hz]", "150000", C::Frequency, 1, kMaxFreqHz, "150000"},
    {1, 2, "Freq Stop[Hz]", "80000000", C::Frequency, 1, kMaxFreqHz, "30000000"},
    {1, 3, "Freq Step[%]", "10", C::Frequency, 1, 100, "50"},
    {1, 4, "Calibration Level [dBm]", "-2.6", C::Level, -40, 40, "-2.6"},
    {1, 5, "VSWR Bridge", "none", C::LoadFile, 0, 0, ""},
    {2, 1, "Calibration", "none", C::LoadFile, 0, 0, ""},
    {2, 2, "Freq Start Sweep[Hz]", "150000", C::Frequency, 1, kMaxFreqHz, "150000"},
    {2, 3, "Freq Stop Sweep[Hz]", "80000000", C::Frequency, 1, kMaxFreqHz, "30000000"},
    {2, 4, "Freq Step Sweep[%]", "1", C::Frequency, 1, 100, "1"},
    {2, 5, "Dwell Time Sweep[s]", "1", C::Frequency, 1, 1000, "1"},
    {2, 6, "Constant Frequency[Hz]", "150000", C::Frequency, 1, kMaxFreqHz, "1000000"},
    {2, 7, "Mode", "sweep", C::None, 0, 0, ""},
    {2, 8, "Level [mA]", "60", C::None, 0, 0, ""},
    {2, 9, "Current Probe", "none", C::LoadFile, 0, 0, ""},
};

// Indexed by calculator page 0 to 3; the fields follow the order of ImmunityPageLayout.
constexpr ImmunityPageLayout kLayouts[] = {
    // calibration, bridge, level, probe, GroupBox1, Label2, Button9, CheckBox4
    {true, false, false, false, true, true, false, false},   // CDN
    {true, false, false, true, true, true, false, true},     // BCI
    {true, true, false, false, true, false, false, false},   // ISO SM
    {false, false, true, true, false, false, true, false},   // ISO CL
};
// clang-format on

}  // namespace

// Dots are stripped before the unit parsing, so "1.500.000" is read as 1500000. A value outside
// [low, high], or one that cannot be read, gives the row's default text.
QString ImmunityFrequencyRule(const QString& text, double low, double high, const QString& def) {
    QString result;
    ValidatedNumberText(FreqTextToHz(RemoveDots(text)), result, low, high, def.toDouble());
    return result;
}

// The limits and default are fixed here and match the Calibration Level row; that row's low, high
// and def fields are not consulted.
QString ImmunityLevelRule(const QString& text) {
    QString result;
    ValidatedDecimalText(FreqTextToHz(text), 2, result, -40, 40, -2.6);
    return result;
}

// Returns the static table, valid for the program's life. count becomes 14: five rows of list 1
// and nine of list 2.
const ImmunityRowRule* ImmunityRowRules(int& count) {
    count = static_cast<int>(std::size(kRows));
    return kRows;
}

// Linear search; the first match wins, and an unknown list or row gives nullptr.
const ImmunityRowRule* FindImmunityRowRule(int list, int row) {
    for (const ImmunityRowRule& r : kRows)
        if (r.list == list && r.row == row) return &r;
    return nullptr;
}

// Rows without an entry, and None or LoadFile rows, keep their text unchanged.
QString ValidateImmunityRow(int list, int row, const QString& text) {
    const ImmunityRowRule* rule = FindImmunityRowRule(list, row);
    if (rule == nullptr) return text;
    switch (rule->check) {
        case C::Frequency:
            return ImmunityFrequencyRule(text, rule->low, rule->high, QString::fromLatin1(rule->def));
        case C::Level:
            return ImmunityLevelRule(text);
        case C::None:
        case C::LoadFile:
            break;
    }
    return text;
}

ImmunityPageLayout ImmunityPageLayoutFor(int page) {
    // Out-of-range pages are clamped: a negative page gets the CDN layout, and one above 3 the ISO
    // CL layout.
    return kLayouts[std::clamp(page, 0, 3)];
}

// The branches meet at their bounds: 1 MHz gives x/3 either way, 3 MHz gives x, 200 MHz gives x
// and 400 MHz gives x/2. Example: x = 60 at 2 MHz gives 60 * 2 / 3 = 40.
double IsoCurrentProfile(double x, qint64 f) {
    const double mhz = static_cast<double>(f) / 1e6;
    if (f < 1000000) return x / 3;
    if (f <= 3000000) return x * mhz / 3;
    if (f < 200000000) return x;
    if (f <= 400000000) return x * 200 / mhz;
    return x / 2;
}

namespace immunity {
double InterpolateLinear(double x, double yHi, double yLo, double xHi, double xLo) {
    // Slope times x plus intercept. For (1, 10) and (3, 20), x = 2 gives 5 * 2 + (10 * 3 - 20 * 1)
    // / 2 = 15. Equal xHi and xLo divide by zero.
    return ((yHi - yLo) / (xHi - xLo)) * x + (yLo * xHi - yHi * xLo) / (xHi - xLo);
}
}  // namespace immunity

qint64 NextCalibrationFrequency(qint64 f, int stepPercent) {
    // The product is formed in 64 bits. 150000 Hz at 10 % gives a 15000 Hz step, so the next point
    // is 165000 Hz.
    const qint64 product = f * static_cast<qint64>(stepPercent);
    // A step that rounds to 0 Hz (1 % below 50 Hz) still moves on.
    return f + std::max<qint64>(RoundHalfAway64(static_cast<double>(product) / 100.0), 1);
}

int CountCalibrationPoints(qint64 start, qint64 stop, int stepPercent) {
    qint64 f = start;
    int n = 1;
    // NextCalibrationFrequency does not clamp, so the last point counted is the first one at or
    // past stop. Start 100, stop 150 and 50 % give 100 and 150, so n = 2. A start at or above stop
    // gives 1.
    while (f < stop) {
        f = NextCalibrationFrequency(f, stepPercent);
        ++n;
    }
    return n;
}

double RampTargetDbm(double levelDbm, qint64 f) {
    // From dBm to mA: 10^(L/10) mW, divided by 50 ohm and scaled by 0.001, is the square of the
    // current in A, and times 1000 gives mA. The way back is 20 log10(mA) + 10 log10(50) - 30.
    // Below 1 MHz the profile divides the current by 3, so the target drops by about 9.54 dB.
    double current = std::sqrt(std::pow(10.0, levelDbm / 10) / 50 * 0.001) * 1000;
    current = IsoCurrentProfile(current, f);
    return 20 * std::log10(current) + 10 * std::log10(50.0) - 30;
}

CalibrateAction CalibrateActionFor(int page, int smMode) {
    switch (page) {
        case 0:
        case 1:
            return CalibrateAction::RampOff;
        case 2:
            // Page 2 with SM mode 2 measures forward power; every other SM mode on that page ramps
            // with the profile.
            return smMode == 2 ? CalibrateAction::ForwardPower : CalibrateAction::RampOn;
        default:
            return CalibrateAction::Nothing;
    }
}

CalibrationSaveAction CalibrationSaveActionFor(int page, int smMode) {
    switch (page) {
        case 0:
        case 1:
            return CalibrationSaveAction::CalibrationDialog;
        case 2:
            // On page 2, mode 1 saves without a dialog and mode 2 saves the forward-power table.
            // Any other mode asks, as the CDN and BCI pages do.
            if (smMode == 1) return CalibrationSaveAction::CalibrationNoDialog;
            if (smMode == 2) return CalibrationSaveAction::ForwardPowerDialog;
            return CalibrationSaveAction::CalibrationDialog;
        default:
            return CalibrationSaveAction::Nothing;
    }
}

QString ConfirmKeepFile(const QString& picked, const QString& cell, Dialogs& dialogs) {
    const QString none = QStringLiteral("none");
    // Only a cancelled dialog ("none") over a cell that names a file asks the question. Any answer
    // other than Yes sets the row to "none".
    if (picked != none || cell.isEmpty() || cell == none) return picked;
    const QString text = MessageText(324) + QLatin1Char('\n') + cell + QLatin1Char('\n') + MessageText(325);
    const DialogButton answer =
        dialogs.MessageDlg(text, DialogKind::Confirmation, {DialogButton::Yes, DialogButton::Cancel});
    return answer == DialogButton::Yes ? cell : none;
}

bool IsSafeRowFileName(const QString& value) {
    // Only a whole ".." step is refused: "a/../b" fails and "..a/b" passes. A leading '/' or a
    // drive path counts as absolute and fails too.
    const QString path = ToForwardSlashes(value.trimmed());
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || IsWindowsDrivePath(path)) return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

std::optional<QString> RowFileName(const QString& path, const QString& rowFolder) {
    // A path is accepted only when it lies under the folder and its relative form passes the name
    // check.
    const auto below = [](const QString& file, const QString& folder) -> std::optional<QString> {
        if (folder.isEmpty() || !IsPathUnderRoot(file, folder)) return std::nullopt;
        const QString relative = QDir(folder).relativeFilePath(file);
        if (!IsSafeRowFileName(relative)) return std::nullopt;
        return relative;
    };
    const QString file = QDir::cleanPath(ToForwardSlashes(path));
    if (const std::optional<QString> relative = below(file, ToForwardSlashes(rowFolder))) return relative;
    // The second try compares real paths. The folder and the file's parent directory are resolved,
    // and the file name is appended unresolved, so a linked file keeps its own name. An empty real
    // path, as for a folder that does not exist, gives nothing.
    const QFileInfo info(file);
    const QString realFolder = QFileInfo(ToForwardSlashes(rowFolder)).canonicalFilePath();
    const QString realParent = QFileInfo(info.path()).canonicalFilePath();
    if (realFolder.isEmpty() || realParent.isEmpty()) return std::nullopt;
    return below(realParent + QLatin1Char('/') + info.fileName(), realFolder);
}

std::optional<QString> ResolveImmunityFile(const QStringList& folders, const QString& value) {
    const QString name = value.trimmed();
    // The name check runs before any folder is tried, so no value can step out of a folder with
    // "..".
    if (name.isEmpty() || name == QLatin1String("none") || !IsSafeRowFileName(name)) return std::nullopt;
    for (const QString& folder : folders) {
        // Folders are tried in the given order and the first regular file wins; a directory of
        // that name is passed over.
        const QString path =
            ResolvePathCaseInsensitive(WithTrailingSlash(ToForwardSlashes(folder)) + ToForwardSlashes(name));
        if (QFileInfo(path).isFile()) return path;
    }
    return std::nullopt;
}

}  // namespace quorvel
