/*
 * Checks the level calculator against a reference that works apart from its closed formulas: the
 * eighteen units in list order, every unit-to-unit conversion, the text of the result rows, the
 * VSWR rows and the reading of a calculator box. Reference turns the input into an amount in
 * volts, amperes or watts, derives the other two from the impedance z, then expresses that in the
 * target unit. The tests that compare texts set the decimal separator first, and ReadCalcBox
 * itself changes it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "qstring_printer.h"

#include "applications/db_calculate.h"
#include "core/decimal_separator.h"

namespace quorvel {
namespace {

// The reference: every unit as a size in volts, amperes or watts, and the conversion through
// those, independent of the calculator's closed formulas.
enum class Si { Volt, Ampere, Watt };
// One row per unit, in the same order as LevelUnits(), so an index into kRef is the unit index the
// calculator takes.
struct RefUnit {
    const char* name;
    Si si;
    bool log;
    double size;  // one unit (the log unit's reference level) in V, A or W
};
// Indexes 0 to 8 are the decibel units and 9 to 17 the linear ones; the tests below rely on that
// split.
const RefUnit kRef[] = {
    {"dBuV", Si::Volt, true, 1e-6},   {"dBmV", Si::Volt, true, 1e-3},   {"dBV", Si::Volt, true, 1},
    {"dBuA", Si::Ampere, true, 1e-6}, {"dBmA", Si::Ampere, true, 1e-3}, {"dBA", Si::Ampere, true, 1},
    {"dBpW", Si::Watt, true, 1e-12},  {"dBm", Si::Watt, true, 1e-3},    {"dBW", Si::Watt, true, 1},
    {"uV", Si::Volt, false, 1e-6},    {"mV", Si::Volt, false, 1e-3},    {"V", Si::Volt, false, 1},
    {"uA", Si::Ampere, false, 1e-6},  {"mA", Si::Ampere, false, 1e-3},  {"A", Si::Ampere, false, 1},
    {"pW", Si::Watt, false, 1e-12},   {"mW", Si::Watt, false, 1e-3},    {"W", Si::Watt, false, 1},
};

// Worked example for 0 dBm to dBuV at z = 50: the amount is 1e-3 W, volts = sqrt(1e-3 * 50) =
// 0.2236, and 20 * log10(0.2236 / 1e-6) gives about 107.0.
double Reference(int from, int to, double x, double z) {
    const RefUnit& f = kRef[from];
    const RefUnit& t = kRef[to];
    // Power levels use 10 dB per decade and voltage or current levels 20, so 30 dBm gives 10^3 *
    // 1e-3 = 1 W.
    double amount = f.log ? std::pow(10.0, x / (f.si == Si::Watt ? 10 : 20)) * f.size : x * f.size;
    double volts = 0, amperes = 0, watts = 0;
    switch (f.si) {
        case Si::Volt:
            // Ohm's law through z: I = V / z and P = V * V / z.
            volts = amount, amperes = amount / z, watts = amount * amount / z;
            break;
        case Si::Ampere:
            amperes = amount, volts = amount * z, watts = amount * amount * z;
            break;
        case Si::Watt:
            watts = amount, volts = std::sqrt(amount * z), amperes = std::sqrt(amount / z);
            break;
    }
    amount = t.si == Si::Volt ? volts : t.si == Si::Ampere ? amperes : watts;
    if (!t.log) return amount / t.size;
    return (t.si == Si::Watt ? 10 : 20) * std::log10(amount / t.size);
}

// Besides the list order, an impedance of 12 comes back as 50, with two digits and scientific
// display off.
TEST(LevelUnits, AreTheEighteenInListOrder) {
    ASSERT_EQ(LevelUnits().size(), std::size(kRef));
    CalcSettings settings;
    settings.CalcImpedance = 12;
    const LevelUnitLists lists = BuildLevelUnitLists(settings);
    for (size_t i = 0; i < std::size(kRef); ++i) {
        EXPECT_STREQ(LevelUnits()[i].name, kRef[i].name);
        EXPECT_EQ(lists.units[qsizetype(i)], kRef[i].name);
        EXPECT_EQ(LevelUnits()[i].linear, !kRef[i].log);
    }
    EXPECT_EQ(settings.CalcImpedance, 50);
    EXPECT_EQ(settings.CalcDigits, 2);
    EXPECT_FALSE(settings.CalcScientific);
    EXPECT_EQ(lists.mismatchKinds, (QStringList{"VSWR", "Refl.Coef", "ReturnLoss [dB]"}));
    EXPECT_EQ(lists.mismatchRows, (QStringList{"VSWR", "Refl.Coef", "ReturnLoss", "Mismatch"}));
}

// Zero is left out of the linear inputs because it has no logarithm; that case is tested
// separately below.
TEST(LevelUnitValue, EveryPairAgreesWithTheConversionThroughSiUnits) {
    for (double z : {50.0, 75.0}) {
        for (int from = 0; from < kLevelUnitCount; ++from) {
            const bool log = kRef[from].log;
            const std::vector<double> values =
                log ? std::vector<double>{-20, 0, 37.5, 107} : std::vector<double>{0.001, 1, 250};
            for (double x : values) {
                for (int to = 0; to < kLevelUnitCount; ++to) {
                    const auto y = LevelUnitValue(from, to, x, z);
                    ASSERT_TRUE(y) << kRef[from].name << " -> " << kRef[to].name;
                    const double expected = Reference(from, to, x, z);
                    // Decibel results are compared absolutely, linear ones by ratio, because
                    // linear values span many decades (pW to V).
                    if (kRef[to].log)
                        EXPECT_NEAR(*y, expected, 1e-9)
                            << z << " " << x << kRef[from].name << " -> " << kRef[to].name;
                    else
                        EXPECT_NEAR(*y / expected, 1.0, 1e-9)
                            << z << " " << x << kRef[from].name << " -> " << kRef[to].name;
                }
            }
        }
    }
}

TEST(ConvertLevelUnit, ALinearZeroHasNoLogarithmInAnyLogRow) {
    const CalcSettings settings;
    // Converting a linear zero into any decibel unit (index below 9) gives "INF", into a linear
    // unit "0".
    for (int from = 9; from < kLevelUnitCount; ++from)
        for (int to = 0; to < kLevelUnitCount; ++to)
            EXPECT_EQ(ConvertLevelUnit(settings, from, to, 0), to < 9 ? "INF" : "0") << from << " " << to;
    // An overflow is no number either.
    EXPECT_EQ(ConvertLevelUnit(settings, 0, 9, 1e6), "INF");
}

TEST(ConvertLevelUnit, ShowsTheRowsAsTheResultBoxesDo) {
    SetDecimalSeparator(QLatin1Char('.'));
    CalcSettings settings;
    // 0 dBm at the default 50 ohms: 1 mW gives 0.2236 V, so 107.0 dBuV, 223607.0 uV and 2.236E-1
    // V; values below one are shown as exponents.
    const QStringList fromZeroDbm{"107.0",  "47.0", "-13.0",    "73.0",     "13.0",  "-47.0",
                                  "90.0",   "0",    "-30.0",    "223607.0", "223.6", "2.236E-1",
                                  "4472.1", "4.5",  "4.472E-3", "1E9",      "1.0",   "1.000E-3"};
    for (int to = 0; to < kLevelUnitCount; ++to)
        EXPECT_EQ(ConvertLevelUnit(settings, 7, to, 0), fromZeroDbm[to]) << kRef[to].name;

    // At 75 ohms, 1 V drives 1/75 A = 13333.3 uA and 1/75 W = 13.33 mW, which is 10 * log10(13.33)
    // = 11.2 dBm.
    settings.CalcImpedance = 75;
    const std::pair<int, const char*> fromOneVolt[] = {
        {12, "13333.3"}, {14, "1.333E-2"}, {15, "1.33333E10"}, {7, "11.2"}};
    for (const auto& [to, text] : fromOneVolt)
        EXPECT_EQ(ConvertLevelUnit(settings, 11, to, 1), text) << kRef[to].name;
    EXPECT_EQ(ConvertLevelUnit(settings, 0, 9, 0), "1.0");

    // Scientific display with three digits shows 1500 W as 1.500E3.
    settings.CalcScientific = true;
    settings.CalcDigits = 3;
    EXPECT_EQ(ConvertLevelUnit(settings, 17, 17, 1500), "1.500E3");
}

// Values between -1 and 1 are shown as exponents with three decimals, 1 and 123.456 in fixed form
// with one decimal, 1234567 as an exponent, zero as a bare "0", and NaN and infinity as "INF".
TEST(FormatCalcValue, ExponentBelowOneFixedAboveZeroAlone) {
    SetDecimalSeparator(QLatin1Char('.'));
    const std::pair<double, const char*> cases[] = {
        {0.5, "5.000E-1"}, {123.456, "123.5"},     {0, "0"},     {-0.25, "-2.500E-1"},
        {1, "1.0"},        {1234567, "1.23457E6"}, {NAN, "INF"}, {INFINITY, "INF"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(FormatCalcValue(x), text) << x;
}

// The kinds follow mismatchKinds (VSWR, reflection coefficient, return loss) and the rows follow
// mismatchRows. For VSWR 2: the coefficient is 1/3, the return loss -20 * log10(1/3) = 9.5 dB and
// the mismatch -10 * log10(1 - 1/9) = 0.51 dB. A return loss of 0 means a coefficient of 1, so the
// VSWR and the mismatch are "INF".
TEST(ConvertVswr, GivesTheFourRowsForEachInputKind) {
    SetDecimalSeparator(QLatin1Char('.'));
    const CalcSettings settings;
    const struct {
        int kind;
        double v;
        std::array<const char*, 4> rows;
    } cases[] = {
        {0, 2, {"2.0 ", "3.333E-1 ", "9.5 dB", "5.115E-1 dB"}},
        {1, 0.5, {"3.0 ", "5.000E-1 ", "6.0 dB", "1.2 dB"}},
        {2, 20, {"1.2 ", "1.000E-1 ", "20.0 dB", "4.365E-2 dB"}},
        {2, 0, {"INF", "1.0 ", "0 dB", "INF"}},
    };
    for (const auto& c : cases)
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(ConvertVswr(settings, c.kind, r, c.v), c.rows[size_t(r)]) << c.kind << " " << r;
}

// A comma is rewritten to a point in the box text and the separator is switched to a point. 1e999
// is a number beyond double range, while "abc" is no number at all.
TEST(ReadCalcBox, SetsThePointAndTellsUnreadableFromOutOfRange) {
    SetDecimalSeparator(QLatin1Char(','));
    QString text = QStringLiteral("12,5");
    StrictReal read = ReadCalcBox(text);
    EXPECT_EQ(DecimalSeparator(), QLatin1Char('.'));
    EXPECT_EQ(text, "12.5");
    EXPECT_EQ(read.result, RealRead::Ok);
    EXPECT_EQ(read.value, 12.5);

    text = QStringLiteral("1e999");
    EXPECT_EQ(ReadCalcBox(text).result, RealRead::OutOfRange);
    text = QStringLiteral("abc");
    EXPECT_EQ(ReadCalcBox(text).result, RealRead::Unreadable);
}

}  // namespace
}  // namespace quorvel
