/*
 * Converts a level between eighteen voltage, current and power units at a given impedance, turns a
 * VSWR, reflection coefficient or return loss into the four mismatch quantities, and formats the
 * results as text. LevelUnitValue checks its inputs and then picks one of four helpers, depending
 * on whether the source and target units are logarithmic or linear. Each helper works only from
 * the unit table's offset, scale, perSi and watts columns and the base-10 logarithm of the
 * impedance. ConvertLevelUnit and ConvertVswr return "INF" for any result without a finite value.
 * FormatSetting picks the engineering or the plain form from the settings.
 */
#include "applications/db_calculate.h"

#include <cmath>

#include "core/decimal_separator.h"

namespace quorvel {

namespace {

using K = LevelKind;

bool Finite(double v) {
    return std::isfinite(v);
}

// The dB term of Z between two log kinds: a current is V/Z, a power V^2/Z or I^2 Z.
double ImpedanceTerm(K from, K to, double logZ) {
    // Units of the same kind need no impedance term. Example: dBuV to dBpW at 50 ohm adds -10 *
    // 1.699 = -16.99 dB, because uV squared over ohm is pW.
    if (from == to) return 0;
    if (from == K::Voltage) return to == K::Current ? -20 * logZ : -10 * logZ;
    if (from == K::Current) return to == K::Voltage ? 20 * logZ : 10 * logZ;
    return to == K::Voltage ? 10 * logZ : -10 * logZ;  // from power
}

double Log10OrNan(double v) {
    // A non-positive input gives NaN rather than -inf or a domain result, so the caller's
    // finiteness check turns it into no value.
    return v > 0 ? std::log10(v) : std::nan("");
}

double LogToLog(const LevelUnit& f, const LevelUnit& t, double x, double logZ) {
    // The offsets carry the unit sizes. Example: 107 dBuV to dBm at 50 ohm is 107 - 16.99 + 0 - 90
    // = 0.01 dBm.
    return x + ImpedanceTerm(f.kind, t.kind, logZ) + f.offset - t.offset;
}

double LogToLinear(const LevelUnit& f, const LevelUnit& t, double x, double z, double logZ) {
    if (f.kind == K::Power) {
        // 10^(x/10) is the value in f's own unit, times watts gives W, times z gives V squared,
        // and the root times perSi gives the target unit. Example: 0 dBm at 50 ohm gives sqrt(1e-3
        // * 50) = 0.2236 V, or 223.6 mV.
        if (t.kind == K::Voltage) return std::sqrt(std::pow(10.0, x / 10) * z * f.watts) * t.perSi;
        if (t.kind == K::Current) return std::sqrt(std::pow(10.0, x / 10) / z * f.watts) * t.perSi;
        return std::pow(10.0, (x + f.offset - t.offset) / 10);
    }
    // A linear voltage or current unit shares its offset with its log twin, so the log-to-log
    // result is raised to the power 10^(dB/20). Example: 0 dBV to mV is 0 + 120 - 60 = 60, which
    // gives 1000.
    if (t.kind != K::Power) return std::pow(10.0, LogToLog(f, t, x, logZ) / 20);
    if (f.kind == K::Voltage) {
        const double v = std::pow(10.0, x / 20);
        // v is in f's linear twin. Squaring it with scale squared gives uV squared, over z gives
        // pW, and dividing by t.scale gives the target power unit.
        return v * v / z * f.scale * f.scale / t.scale;
    }
    return std::pow(10.0, (x + 10 * logZ + f.offset - t.offset) / 10);  // current to power
}

double LinearToLog(const LevelUnit& f, const LevelUnit& t, double x, double z, double logZ) {
    const double shift = f.offset - t.offset;
    if (f.kind == K::Power) {
        // x times z is the power unit times ohm, a voltage squared, so only 10 log applies. The
        // offset difference turns it into the target's dB. Example: mW to dBuV adds 90.
        if (t.kind == K::Voltage) return 10 * Log10OrNan(x * z) + shift;
        if (t.kind == K::Current) return 10 * Log10OrNan(x / z) + shift;
        return 10 * Log10OrNan(x) + shift;
    }
    // Linear voltage and current take 20 log of the value in their own unit, then use the same
    // impedance term and offsets as LogToLog.
    return 20 * Log10OrNan(x) + ImpedanceTerm(f.kind, t.kind, logZ) + shift;
}

double LinearToLinear(const LevelUnit& f, const LevelUnit& t, double x, double z) {
    if (f.kind == K::Power) {
        // Same path as in LogToLinear, with x already linear: W, then V or A, then the target unit
        // via perSi.
        if (t.kind == K::Voltage) return std::sqrt(x * z * f.watts) * t.perSi;
        if (t.kind == K::Current) return std::sqrt(x / z * f.watts) * t.perSi;
        return x * f.scale / t.scale;
    }
    if (t.kind == K::Power) {
        // Scale squared brings x into uV or uA squared; dividing by t.scale after /z or *z gives
        // the target power. Example: 1 V at 50 ohm to pW is 1 * 1e12 / 1 / 50 = 2e10 pW.
        const double base = x * x * f.scale * f.scale / t.scale;
        return f.kind == K::Voltage ? base / z : base * z;
    }
    const double same = x * f.scale / t.scale;
    if (f.kind == t.kind) return same;
    return f.kind == K::Voltage ? same / z : same * z;
}

QString FormatSetting(const CalcSettings& settings, double value) {
    // A non-finite value reads "INF" in both the engineering and the plain form.
    if (!Finite(value)) return QStringLiteral("INF");
    return settings.CalcScientific ? FormatEngineering(settings.CalcDigits, value) : FormatCalcValue(value);
}

}  // namespace

// The columns are name, kind, linear, offset, scale, perSi and watts. The offsets follow from the
// sizes: 1 mV = 1e3 uV gives 20 log 1e3 = 60, and 1 mW = 1e9 pW gives 10 log 1e9 = 90. Each log
// unit carries the same numbers as its linear twin.
const std::array<LevelUnit, kLevelUnitCount>& LevelUnits() {
    // clang-format off
    static const std::array<LevelUnit, kLevelUnitCount> kUnits{{
        {"dBuV", K::Voltage, false,   0, 1,    1e6, 0},
        {"dBmV", K::Voltage, false,  60, 1e3,  1e3, 0},
        {"dBV",  K::Voltage, false, 120, 1e6,  1,   0},
        {"dBuA", K::Current, false,   0, 1,    1e6, 0},
        {"dBmA", K::Current, false,  60, 1e3,  1e3, 0},
        {"dBA",  K::Current, false, 120, 1e6,  1,   0},
        {"dBpW", K::Power,   false,   0, 1,    0,   1e-12},
        {"dBm",  K::Power,   false,  90, 1e9,  0,   1e-3},
        {"dBW",  K::Power,   false, 120, 1e12, 0,   1},
        {"uV",   K::Voltage, true,    0, 1,    1e6, 0},
        {"mV",   K::Voltage, true,   60, 1e3,  1e3, 0},
        {"V",    K::Voltage, true,  120, 1e6,  1,   0},
        {"uA",   K::Current, true,    0, 1,    1e6, 0},
        {"mA",   K::Current, true,   60, 1e3,  1e3, 0},
        {"A",    K::Current, true,  120, 1e6,  1,   0},
        {"pW",   K::Power,   true,    0, 1,    0,   1e-12},
        {"mW",   K::Power,   true,   90, 1e9,  0,   1e-3},
        {"W",    K::Power,   true,  120, 1e12, 0,   1},
    }};
    // clang-format on
    return kUnits;
}

LevelUnitLists BuildLevelUnitLists(CalcSettings& settings) {
    // The caller's settings are reset to their defaults on every call.
    settings = CalcSettings{};
    LevelUnitLists lists;
    // The names follow table order, so a list index is the unit index that LevelUnitValue expects.
    for (const LevelUnit& u : LevelUnits()) lists.units << QString::fromLatin1(u.name);
    lists.mismatchKinds = {QStringLiteral("VSWR"), QStringLiteral("Refl.Coef"),
                           QStringLiteral("ReturnLoss [dB]")};
    lists.mismatchRows = {QStringLiteral("VSWR"), QStringLiteral("Refl.Coef"), QStringLiteral("ReturnLoss"),
                          QStringLiteral("Mismatch")};
    return lists;
}

std::optional<double> LevelUnitValue(int from, int to, double x, double z) {
    // Written as !(z > 0), the test also rejects a NaN impedance, not only zero and negative ones.
    if (from < 0 || from >= kLevelUnitCount || to < 0 || to >= kLevelUnitCount || !(z > 0))
        return std::nullopt;
    const LevelUnit& f = LevelUnits()[static_cast<size_t>(from)];
    const LevelUnit& t = LevelUnits()[static_cast<size_t>(to)];
    const double logZ = std::log10(z);
    double y = 0;
    if (!f.linear)
        y = t.linear ? LogToLinear(f, t, x, z, logZ) : LogToLog(f, t, x, logZ);
    else
        y = t.linear ? LinearToLinear(f, t, x, z) : LinearToLog(f, t, x, z, logZ);
    // Catches NaN from Log10OrNan and infinities from pow or a division, so callers only ever see
    // finite values.
    if (!Finite(y)) return std::nullopt;
    return y;
}

QString FormatCalcValue(double x) {
    if (!Finite(x)) return QStringLiteral("INF");
    if (x == 0) return QStringLiteral("0");
    if (std::fabs(x) < 1) return FormatExponent(x, 4);
    return FormatFixed(x, 1, 6);
}

QString ConvertLevelUnit(const CalcSettings& settings, int from, int to, double x) {
    const std::optional<double> y = LevelUnitValue(from, to, x, settings.CalcImpedance);
    return y ? FormatSetting(settings, *y) : QStringLiteral("INF");
}

QString ConvertVswr(const CalcSettings& settings, int kind, int row, double v) {
    double gamma = 0;
    switch (kind) {
        case 0:
            // VSWR to reflection coefficient. Example: v = 2 gives 1/3.
            gamma = (v - 1) / (v + 1);
            break;
        case 1:
            gamma = v;
            break;
        case 2:
            // Return loss to reflection coefficient. Example: 20 dB gives 0.1.
            gamma = std::pow(10.0, -v / 20);
            break;
        default:
            return QStringLiteral("INF");
    }
    double value = 0;
    switch (row) {
        case 0:
            // When the input already is the requested quantity it is shown unchanged, with no
            // round trip. A coefficient of 1 divides by zero here and ends as "INF".
            value = kind == 0 ? v : (1 + gamma) / (1 - gamma);
            break;
        case 1:
            value = gamma;
            break;
        case 2:
            // Example: gamma 1/3 gives -20 log(1/3) = 9.54 dB. A gamma of 0 or below gives NaN,
            // which shows as "INF".
            value = kind == 2 ? v : -20 * Log10OrNan(gamma);
            break;
        case 3:
            // Mismatch loss. Example: VSWR 2 gives gamma 1/3 and -10 log(8/9) = 0.51 dB. A gamma
            // of 1 or more has no finite value.
            value = -10 * Log10OrNan(1 - gamma * gamma);
            break;
        default:
            return QStringLiteral("INF");
    }
    if (!Finite(value)) return QStringLiteral("INF");
    // Rows 2 and 3 get " dB"; the other rows get a single trailing blank.
    return FormatSetting(settings, value) + (row >= 2 ? QStringLiteral(" dB") : QStringLiteral(" "));
}

StrictReal ReadCalcBox(QString& text) {
    SetDecimalSeparator(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return ParseStrictReal(text);
}

}  // namespace quorvel
