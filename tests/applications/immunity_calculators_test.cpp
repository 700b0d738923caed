/*
 * Checks the immunity calculators' text results against hand-worked values: the EN 61000
 * calibration level and power, the ISO substitution and closed-loop figures with and without AM,
 * and how the level table is indexed by page. Each test runs with '.' as the program's decimal
 * separator, and the fixture puts the previous separator back afterwards.
 */
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "applications/immunity_calculators.h"
#include "core/decimal_separator.h"

namespace quorvel {
namespace {

class ImmunityCalculators : public ::testing::Test {
  protected:
    void SetUp() override {
        // The separator is program-wide, so it is saved here and restored in TearDown; otherwise
        // one test's ',' would reach later tests.
        saved_ = DecimalSeparator();
        SetDecimalSeparator(QLatin1Char('.'));
    }
    void TearDown() override { SetDecimalSeparator(saved_); }
    QChar saved_;
};

// In every case the power equals calibration + inputAtt + loss + analyzerAtt, for example -27.45 +
// 6 + 10 + 30 = 18.55 dBm, which is about 0.0716 W and is shown as 0.07 W.
struct EnCase {
    double volts, inputAtt, loss, analyzerAtt;
    const char* calibration;
    const char* power;
};

// Computed by hand: Pcal = 20 log10(U / 6) - 10 log10(50) + 30.
const EnCase kEnCases[] = {
    {1, 6, 10, 30, "-27.45", "18.55 dBm  =  0.07 W"},       // CDN Level 1
    {10, 6, 10, 30, "-7.45", "38.55 dBm  =  7.16 W"},       // CDN Level 3
    {100, 6, 10, 30, "12.55", "58.55 dBm  =  715.70 W"},    // Level x 100 V
    {100, 20, 30, 30, "12.55", "92.55 dBm  =  1.798E6 W"},  // past 4 digits: exponent form
    {3, 6, 16, 30, "-17.91", "34.09 dBm  =  2.56 W"},       // BCI start level
};

TEST_F(ImmunityCalculators, En61000PagesGiveCalibrationLevelAndPower) {
    for (const EnCase& c : kEnCases) {
        const EnCalculation r = CalculateEn61000(c.volts, c.inputAtt, c.loss, c.analyzerAtt);
        EXPECT_EQ(r.calibrationText, QString::fromLatin1(c.calibration)) << c.volts;
        EXPECT_EQ(r.powerText, QString::fromLatin1(c.power)) << c.volts;
    }
}

TEST_F(ImmunityCalculators, ResultsUseTheProgramSeparator) {
    // Both the dBm and the W figures switch to ',' once the separator changes.
    SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(CalculateEn61000(1, 6, 10, 30).powerText, "18,55 dBm  =  0,07 W");
}

TEST_F(ImmunityCalculators, SubstitutionMethodWithAndWithoutAm) {
    const SmCalculation off = CalculateIsoSm(60, 30, false);
    EXPECT_EQ(off.rmsText, "-7.45");
    EXPECT_EQ(off.peakText, "-7.45");
    // With AM only the peak rises, by 5.10 dB from -7.45 to -2.35, while rms stays.
    const SmCalculation on = CalculateIsoSm(60, 30, true);
    EXPECT_EQ(on.rmsText, "-7.45");
    EXPECT_EQ(on.peakText, "-2.35");
    EXPECT_EQ(CalculateIsoSm(100, 0, false).peakText, "26.99");
}

TEST_F(ImmunityCalculators, ClosedLoopCurrentWithAndWithoutAm) {
    struct Case {
        double mA;
        bool am;
        const char* rms;
        const char* peak;
    };
    const Case cases[] = {
        {60, false, "60", "60"}, {60, true, "60", "108"}, {500, true, "500", "899"}, {1, true, "1", "2"}};
    for (const Case& c : cases) {
        const ClCalculation r = CalculateIsoCl(c.mA, c.am);
        EXPECT_EQ(r.rmsText, QString::fromLatin1(c.rms)) << c.mA << c.am;
        EXPECT_EQ(r.peakText, QString::fromLatin1(c.peak)) << c.mA << c.am;
    }
}

TEST_F(ImmunityCalculators, LevelTableIndexesByPage) {
    // EN levels start at index 0 and ISO levels start at index 4.
    EXPECT_EQ(kImmunityLevelTable[1], 3);       // EN "Level 2"
    EXPECT_EQ(kImmunityLevelTable[0 + 4], 60);  // ISO "Level I"
    EXPECT_EQ(kImmunityLevelTable[4 + 4], 1);   // ISO "Level V" start value
}

}  // namespace
}  // namespace quorvel
