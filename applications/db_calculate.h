#pragma once

// The dB calculator's conversions and number forms: a level in one of eighteen voltage, current
// and power units (logarithmic or linear) into any other at an impedance, and a VSWR, reflection
// coefficient or return loss into the mismatch quantities.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "core/number_format.h"

namespace quorvel {

enum class LevelKind { Voltage, Current, Power };

struct LevelUnit {
    const char* name;
    LevelKind kind;
    bool linear;
    double offset;  // a: dB above the kind's base unit (uV, uA, pW)
    double scale;   // s: size in base units (for a log unit: that of its linear twin)
    double perSi;   // a voltage or current unit's count per volt or ampere
    double watts;   // a power unit's size in watts
};

inline constexpr int kLevelUnitCount = 18;
// In list order: dBuV dBmV dBV dBuA dBmA dBA dBpW dBm dBW uV mV V uA mA A pW mW W.
const std::array<LevelUnit, kLevelUnitCount>& LevelUnits();

// The calculator's settings; not saved.
struct CalcSettings {
    double CalcImpedance = 50;  // ohms
    int CalcDigits = 2;
    bool CalcScientific = false;
};

// The lists the window shows, and the settings at their start values.
struct LevelUnitLists {
    QStringList units;          // the eighteen unit names
    QStringList mismatchKinds;  // "VSWR", "Refl.Coef", "ReturnLoss [dB]"
    QStringList mismatchRows;   // "VSWR", "Refl.Coef", "ReturnLoss", "Mismatch"
};
LevelUnitLists BuildLevelUnitLists(CalcSettings& settings);

// x in unit `from` converted into unit `to` at impedance z by one closed formula per pair of
// kinds (a logarithmic result never passes through a linear value); nothing when the formula has
// no finite value (the logarithm of zero or of a negative value, an overflow).
std::optional<double> LevelUnitValue(int from, int to, double x, double z);

// |x| < 1: the exponent form with 4 digits ("5.000E-1"); otherwise fixed with 1 decimal after 6
// significant digits ("123.5", larger values in exponent form); 0: "0"; no finite value: "INF".
QString FormatCalcValue(double x);

// The converted value as the result boxes show it, in the engineering form while "Scient. Repr."
// is on; "INF" when it cannot be computed.
QString ConvertLevelUnit(const CalcSettings& settings, int from, int to, double x);

// kind 0 VSWR, 1 reflection coefficient, 2 return loss (dB); row 0 VSWR, 1 reflection
// coefficient, 2 return loss, 3 mismatch loss: the value formatted as above and a blank, with
// "dB" after it for rows 2 and 3; "INF" alone when it cannot be computed.
QString ConvertVswr(const CalcSettings& settings, int kind, int row, double v);

// How the calculator reads a box: the program's decimal separator becomes "." (and stays so), every
// "," in the text becomes "." (written back into `text`), then the strict read.
StrictReal ReadCalcBox(QString& text);

}  // namespace quorvel
