/*
 * Checks the page calculations of the calculator. Each Calc function takes the boxes' texts and
 * unit names as strings and returns a PageResult whose kind is Results, NoResult or OutOfRange.
 * ExpectValues compares result values within a relative tolerance. The no-result cases require
 * empty values, and the out-of-range cases require Message() to name the first box that cannot be
 * held. The last test checks the unit factor and wave fraction tables.
 */
#include "calculator/formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tilmora {
namespace {

using Kind = PageResult::Kind;

// When the kind or the count is wrong, the ASSERTs leave this helper before any value is read by
// index, and the caller goes on with its next case. The allowed error is relTol times the size of
// each expected value, so with 2e-5 an expected 20 may be off by 0.0004. An expected 0 would have
// to match exactly.
void ExpectValues(const PageResult& r, std::vector<double> expected, double relTol, const char* what) {
    ASSERT_EQ(r.kind, Kind::Results) << what;
    ASSERT_EQ(r.values.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(r.values[i], expected[i], std::fabs(expected[i]) * relTol) << what << " value " << i;
}

// Every page with its default inputs gives the values worked out by hand from the formulas.
TEST(TilmoraFormulas, DefaultsOfEveryPage) {
    using namespace defaults;
    // Each page is called through a lambda so that functions taking different numbers of boxes fit
    // one table. For near/far the second value is the first divided by 2π (2.08333 / 6.28319 =
    // 0.331573), the reactive distance of a small antenna.
    struct Case {
        const char* page;
        std::function<PageResult()> calc;
        std::vector<double> expected;
    } cases[] = {
        {"near/far",
         [] { return CalcNearFarField(kAntennaLength, kNearFarFrequency, kNearFarFrequencyUnit); },
         {2.08333, 0.331573, 0.96}},
        {"emission", [] { return CalcEmissionLimit(kDistanceUsed, kDistanceSpecified); }, {20}},
        {"fspl",
         [] {
             return CalcFreeSpaceLoss(kLossDistance, kLossDistanceUnit, kLossFrequency, kLossFrequencyUnit,
                                      kTransmitGain, kReceiveGain);
         },
         {35.6090}},
        {"eirp",
         [] { return CalcEirp(kEirpPower, kEirpPowerUnit, kCableLoss, kEirpAntennaGain); },
         {44, 25.1189, 25118.9}},
        {"field",
         [] { return CalcFieldFromPower(kFieldPower, kFieldGain, kFieldDistance); },
         {38.7298, 3.97878}},
        {"power",
         [] { return CalcPowerForField(kDesiredField, kDesiredFieldGain, kDesiredFieldDistance); },
         {66.5087}},
        {"wave",
         [] { return CalcWavelength(kWaveFrequency, kWaveFrequencyUnit, kPermittivity, kPermeability); },
         {2.08333}},
        {"af",
         [] {
             return CalcAntennaFactor(kFactorFrequency, kFactorFrequencyUnit, kFactorGain, kFactorGainUnit);
         },
         {12.3871}},
        {"beam", [] { return CalcAntennaBeam(kBeamwidth, kBeamDistance); }, {0.828427}},
    };
    for (const auto& c : cases) ExpectValues(c.calc(), c.expected, 2e-5, c.page);
    // Passing "MHz" directly checks that the default antenna falls in the small-antenna branch,
    // the one that gives λ/(2π).
    EXPECT_TRUE(CalcNearFarField(defaults::kAntennaLength, defaults::kNearFarFrequency, "MHz").smallAntenna);
}

// Cases worked out from the physics, not from the code.
TEST(TilmoraFormulas, IndependentCases) {
    // Every result is computed while the table is built, before any case is compared. In fspl, the
    // 3 and 2 dB gains lower the 92.4418 dB loss by 5 dB.
    struct Case {
        const char* what;
        PageResult result;
        std::vector<double> expected;
    } cases[] = {
        // 60 dB (1 km) + 180 dB (1 GHz) - 147.5582 dB
        {"fspl 1 km 1 GHz", CalcFreeSpaceLoss("1", "km", "1", "GHz", "0", "0"), {92.4418}},
        {"fspl 1000 m 1e9 Hz, gains 3+2", CalcFreeSpaceLoss("1000", "m", "1e9", "Hz", "3", "2"), {87.4418}},
        // lambda = 3e8 / 1e9; D = 2 m > lambda/2: 0.62 sqrt(8 / 0.3), far field 2 * 4 / 0.3
        {"near/far 2 m at 1 GHz", CalcNearFarField("2", "1", "GHz"), {0.3, 3.20167, 26.6667}},
        {"wavelength 1 GHz", CalcWavelength("1000", "MHz", "1", "1"), {0.3}},
        {"wavelength in glass-like er 4", CalcWavelength("1", "GHz", "4", "air"), {0.15}},
        {"water", CalcWavelength("144", "MHz", "water", "water"), {0.232925}},
        {"emission 3 m to 10 m", CalcEmissionLimit("3", "10"), {-10.4576}},
        // 1 W = 30 dBm; 100 mW = 20 dBm; 0 dBW = 30 dBm
        {"eirp 1 W", CalcEirp("1", "W", "0", "0"), {30, 1, 1000}},
        {"eirp 100 mW", CalcEirp("100", "mW", "1", "4"), {23, 0.199526, 199.526}},
        {"eirp 0 dBW", CalcEirp("0", "dBW", "0", "0"), {30, 1, 1000}},
        {"eirp 0 dBm", CalcEirp("0", "dBm", "0", "0"), {0, 0.001, 1}},
        // isotropic 1 W at 1 m: S = 1 / (4 pi) ~ 30/377; E = sqrt(30)
        {"field 1 W 1 m", CalcFieldFromPower("1", "0", "1"), {5.47723, 0.0795756}},
        {"power for sqrt(30) V/m", CalcPowerForField("5.477225575051661", "0", "1"), {1}},
        {"power 10 V/m at 3 m, 10 dBi", CalcPowerForField("10", "10", "3"), {3}},
        // 300 MHz: lambda 1 m; 0 dBi
        {"af 300 MHz isotropic", CalcAntennaFactor("300", "MHz", "0", "dBi"), {19.7623}},
        {"af numeric gain 4", CalcAntennaFactor("300", "MHz", "4", "num"), {13.7417}},
        {"af typed gain unit counts as numeric", CalcAntennaFactor("300000000", "Hz", "4", "x"), {13.7417}},
        {"beam 90 deg", CalcAntennaBeam("90", "1"), {2}},
        {"beam 60 deg at sqrt 3", CalcAntennaBeam("60", "1.7320508075688772"), {2}},
        {"unknown frequency unit is hertz", CalcWavelength("3e8", "Hz!", "1", "1"), {1}},
    };
    // Traces for some rows. Emission is 20·log10(3/10) = −10.4576. 100 mW is 20 dBm, and minus 1
    // dB loss plus 4 dB gain gives 23 dBm = 199.526 mW. 10 V/m at 3 m with 10 dBi needs
    // (10·3)²/(30·10) = 3 W. Numeric gain 4 lowers the factor by 20·log10(2) = 6.0206 dB. With εr
    // 4, "air" acts as 1, halving 0.3 m to 0.15 m.
    for (const auto& c : cases) ExpectValues(c.result, c.expected, 2e-5, c.what);
}

// At exactly λ/2 the antenna still counts as small, and the reactive distance is λ/(2π). At 1.01 m
// the other branch gives 0.62·sqrt(D³/λ). The 1e-12 tolerance holds each branch to its formula as
// written.
TEST(TilmoraFormulas, NearFieldBranchAtHalfWavelength) {
    // 150 MHz: lambda = 2 m, lambda/2 = 1 m exactly.
    const PageResult atHalf = CalcNearFarField("1", "150", "MHz");
    ASSERT_TRUE(atHalf.HasResults());
    EXPECT_TRUE(atHalf.smallAntenna);
    EXPECT_NEAR(atHalf.values[1], 2 / (2 * M_PI), 1e-12);
    const PageResult above = CalcNearFarField("1.01", "150", "MHz");
    ASSERT_TRUE(above.HasResults());
    EXPECT_FALSE(above.smallAntenna);
    EXPECT_NEAR(above.values[1], 0.62 * std::sqrt(std::pow(1.01, 3) / 2), 1e-12);
}

// Unmet guards, unreadable boxes and results that are no number: no result and no message.
TEST(TilmoraFormulas, NoResultCases) {
    // Each case must give kind NoResult with no values. The cases cover zero or negative distances
    // and frequencies, a gain of −1 in either fspl box, empty or comma-written boxes, beamwidths
    // of 0 and 180, and overflowing numbers in the material and gain boxes. Those overflows are
    // dropped, not reported.
    struct Case {
        const char* what;
        PageResult result;
    } cases[] = {
        {"near f = 0", CalcNearFarField("1", "0", "MHz")},
        {"near D = 0", CalcNearFarField("0", "144", "MHz")},
        {"near D comma", CalcNearFarField("1,5", "144", "MHz")},
        {"emission Ds = 0", CalcEmissionLimit("10", "0")},
        {"emission Du = 0", CalcEmissionLimit("0", "1")},
        {"emission Du < 0", CalcEmissionLimit("-10", "1")},
        {"fspl d = 0", CalcFreeSpaceLoss("0", "km", "144", "kHz", "0", "0")},
        {"fspl f < 0", CalcFreeSpaceLoss("10", "km", "-1", "kHz", "0", "0")},
        {"fspl Gt = -1", CalcFreeSpaceLoss("10", "km", "144", "kHz", "-1", "0")},
        {"fspl Gr = -1", CalcFreeSpaceLoss("10", "km", "144", "kHz", "0", "-1")},
        {"eirp loss empty", CalcEirp("10", "W", "", "7")},
        {"field d = 0", CalcFieldFromPower("2", "0", "0")},
        {"field negative power", CalcFieldFromPower("-2", "0", "1")},
        {"power d = 0", CalcPowerForField("100", "7", "0")},
        {"wave f = 0", CalcWavelength("0", "MHz", "1", "1")},
        {"wave empty er entry", CalcWavelength("144", "MHz", "", "1")},
        {"wave er = 0", CalcWavelength("144", "MHz", "0", "1")},
        {"wave mr negative", CalcWavelength("144", "MHz", "1", "-1")},
        {"wave er unreadable", CalcWavelength("144", "MHz", "glass", "1")},
        {"wave er out of range is ignored", CalcWavelength("144", "MHz", "1e999", "1")},
        {"af gain num 0", CalcAntennaFactor("144", "MHz", "0", "num")},
        {"af gain unreadable", CalcAntennaFactor("144", "MHz", "1,5", "dBi")},
        {"af gain out of range is ignored", CalcAntennaFactor("144", "MHz", "1e999", "dBi")},
        {"af f = 0", CalcAntennaFactor("0", "MHz", "1", "dBi")},
        {"beam 180", CalcAntennaBeam("180", "1")},
        {"beam 0", CalcAntennaBeam("0", "1")},
        {"beam d = 0", CalcAntennaBeam("45", "0")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.kind, Kind::NoResult) << c.what;
        EXPECT_TRUE(c.result.values.empty()) << c.what;
    }
    // 179.9° must still give a result, so the rejection of 180 may not reach below it.
    const PageResult wide = CalcAntennaBeam("179.9", "1");
    ASSERT_TRUE(wide.HasResults());
    EXPECT_GT(wide.values[0], 2000);  // 2 tan(89.95 deg) ~ 2292
}

// A number that cannot be held names its own box, the first in reading order.
TEST(TilmoraFormulas, OutOfRangeNamesTheBox) {
    // Message() is "Out of range: " followed by the box text exactly as typed, and only the first
    // box read is named. Frequency is read before length in CalcNearFarField. Conversions can
    // overflow too: 1e300 GHz is 1e309 Hz and 1e306 km is 1e309 m, both past the largest double.
    // Powers of 0 W and −5 mW count as out of range. An unreadable emission box does not hide a
    // later overflow.
    struct Case {
        const char* what;
        PageResult result;
        const char* message;
    } cases[] = {
        {"frequency read before length", CalcNearFarField("1e999", "2e999", "MHz"), "Out of range: 2e999"},
        {"length", CalcNearFarField("1e999", "144", "MHz"), "Out of range: 1e999"},
        {"unit conversion overflows", CalcNearFarField("1", "1e300", "GHz"), "Out of range: 1e300"},
        {"reported even after an unreadable box", CalcEmissionLimit("1,5", "1e400"), "Out of range: 1e400"},
        {"fspl distance in km", CalcFreeSpaceLoss("1e306", "km", "144", "kHz", "0", "0"),
         "Out of range: 1e306"},
        {"fspl gain", CalcFreeSpaceLoss("10", "km", "144", "kHz", "-1e500", "0"), "Out of range: -1e500"},
        {"eirp 0 W", CalcEirp("0", "W", "3", "7"), "Out of range: 0"},
        {"eirp -5 mW", CalcEirp("-5", "mW", "3", "7"), "Out of range: -5"},
        {"eirp loss", CalcEirp("10", "W", "1e999", "7"), "Out of range: 1e999"},
        {"field power", CalcFieldFromPower("1e999", "0", "1"), "Out of range: 1e999"},
        {"power distance", CalcPowerForField("100", "7", "9e999"), "Out of range: 9e999"},
        {"wave frequency", CalcWavelength("1e999", "MHz", "1", "1"), "Out of range: 1e999"},
        {"af frequency", CalcAntennaFactor("1e999", "MHz", "1", "dBi"), "Out of range: 1e999"},
        {"beam width", CalcAntennaBeam("1e999", "1"), "Out of range: 1e999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.kind, Kind::OutOfRange) << c.what;
        EXPECT_EQ(c.result.Message(), QString::fromUtf8(c.message)) << c.what;
    }
}

// A unit not in the list, such as "THz", gives factor 1 like hertz, which the "Hz!" wavelength
// case relies on. WaveFractions() holds the fraction captions by index, and WaveFraction() the
// matching multiplier.
TEST(TilmoraFormulas, UnitFactorsAndFractions) {
    EXPECT_EQ(FrequencyUnitFactor("Hz"), 1);
    EXPECT_EQ(FrequencyUnitFactor("kHz"), 1e3);
    EXPECT_EQ(FrequencyUnitFactor("MHz"), 1e6);
    EXPECT_EQ(FrequencyUnitFactor("GHz"), 1e9);
    EXPECT_EQ(FrequencyUnitFactor("THz"), 1);
    EXPECT_EQ(DistanceUnitFactor("km"), 1000);
    EXPECT_EQ(DistanceUnitFactor("m"), 1);
    // A few entries by hand: the first, one in the middle, the last.
    const struct {
        int index;
        const char* entry;
        double fraction;
    } rows[] = {{0, "full wave [m]", 1}, {2, "5/8 wave [m]", 0.625}, {5, "1/8 wave [m]", 0.125}};
    for (const auto& r : rows) {
        EXPECT_EQ(WaveFractions().value(r.index), QString::fromUtf8(r.entry)) << r.index;
        EXPECT_EQ(WaveFraction(r.index), r.fraction) << r.entry;
    }
}

}  // namespace
}  // namespace tilmora
