/*
 * Checks the number formatting and parsing helpers. FormatFixed, FormatGeneral and
 * FormatUpToDecimals write doubles with a given decimal separator or, when none is passed, the
 * process-wide one set by SetDecimalSeparator. Tests that change that separator set it back to '.'
 * so later tests see the default. The Parse functions return an empty optional for any text
 * outside their plain grammar or their integer or double range.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "core/decimal_separator.h"
#include "core/number_format.h"

namespace quorvel {
namespace {

// One FormatFixed case: the value, the number of decimals, the significant-digit limit and the
// exact expected text.
struct FixedCase {
    double value;
    int decimals;
    int precision;
    const char* expected;
};

class FormatFixedTest : public testing::TestWithParam<FixedCase> {};

// Parameterised, so each listed case fails on its own with its inputs in the message.
TEST_P(FormatFixedTest, WritesFixedNotationWithHalvesAwayFromZero) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.precision, QLatin1Char('.')),
              QString::fromLatin1(c.expected))
        << c.value << " decimals " << c.decimals << " precision " << c.precision;
}

// Worked examples: 1234567.891234 at precision 10 keeps 10 significant digits, 1234567.891, and
// pads the six decimals with zeros. 9999999999.6 rounds to 11 integer digits, more than 10, so it
// switches to exponent form with trailing zeros dropped, "1E10"; 12345678901 likewise gives
// "1.23456789E10".
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixedTest,
    testing::Values(
        // Halves go away from zero, unlike printf's ties-to-even.
        FixedCase{2.5, 0, 10, "3"}, FixedCase{-2.5, 0, 10, "-3"}, FixedCase{0.5, 0, 10, "1"},
        FixedCase{150.5, 0, 10, "151"}, FixedCase{0.125, 2, 10, "0.13"}, FixedCase{-0.125, 2, 10, "-0.13"},
        FixedCase{0.49999, 0, 10, "0"},
        // A binary value just below the half stays below it.
        FixedCase{2.675, 2, 10, "2.67"}, FixedCase{1.005, 2, 10, "1.00"},
        // Carry into a new digit.
        FixedCase{999.6, 0, 10, "1000"}, FixedCase{9.9996, 3, 10, "10.000"},
        // Zero and values rounding to zero carry no sign.
        FixedCase{0.0, 3, 10, "0.000"}, FixedCase{-0.001, 2, 10, "0.00"}, FixedCase{1e-20, 2, 10, "0.00"},
        FixedCase{0.0005, 3, 10, "0.001"}, FixedCase{1.5, 3, 10, "1.500"},
        // Precision limits the significant digits; the rest are zeros.
        FixedCase{1234567.891234, 6, 10, "1234567.891000"}, FixedCase{123456.789, 6, 15, "123456.789000"},
        FixedCase{9999999999.4, 0, 10, "9999999999"},
        // More integer digits than the precision: exponent form.
        FixedCase{9999999999.6, 0, 10, "1E10"}, FixedCase{2e10, 0, 10, "2E10"},
        FixedCase{12345678901.0, 0, 10, "1.23456789E10"}, FixedCase{12345678901.0, 0, 12, "12345678901"},
        FixedCase{-2e10, 2, 10, "-2E10"},
        // 15 digits (the peak lists' numbers), at and beside the halves: the value's 17 digits
        // decide, as for every other precision.
        FixedCase{2.675, 2, 15, "2.67"}, FixedCase{1.005, 2, 15, "1.00"}, FixedCase{0.125, 2, 15, "0.13"},
        FixedCase{-0.005, 2, 15, "-0.01"}, FixedCase{0.015, 2, 15, "0.01"}, FixedCase{9.995, 2, 15, "9.99"},
        FixedCase{99.995, 2, 15, "100.00"}, FixedCase{12345.675, 2, 15, "12345.67"},
        FixedCase{29999.995, 2, 15, "29999.99"}, FixedCase{-150.125, 2, 15, "-150.13"},
        FixedCase{0.045, 2, 15, "0.04"}, FixedCase{0.285, 2, 15, "0.28"}, FixedCase{0.05, 1, 15, "0.1"},
        FixedCase{1234.5, 0, 15, "1235"}, FixedCase{1000000000000.5, 2, 15, "1000000000000.50"},
        FixedCase{9999999999999.5, 0, 15, "10000000000000"}, FixedCase{1.0000000000000002, 4, 15, "1.0000"},
        FixedCase{-0.0049999, 2, 15, "0.00"}, FixedCase{5e-17, 2, 15, "0.00"},
        FixedCase{-1e-300, 3, 15, "0.000"}));

TEST(FormatFixed, UsesTheGivenSeparatorAndTheProcessWideOneByDefault) {
    // The separator also appears in exponent form: 1.5e10 has 11 integer digits, above precision
    // 10, giving "1,5E10".
    EXPECT_EQ(FormatFixed(1.5, 2, 10, QLatin1Char(',')), "1,50");
    EXPECT_EQ(FormatFixed(1.5e10, 0, 10, QLatin1Char(',')), "1,5E10");
    // Without an explicit separator FormatFixed takes the process-wide one. 0.25 is exact in
    // binary, so its half rounds away from zero to 0.3.
    SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(FormatFixed(0.25, 1), "0,3");
    // Restores the default so later tests are unaffected.
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(FormatFixed(0.25, 1), "0.3");
}

TEST(FormatFixed, WritesNonFiniteValuesAsWords) {
    // Non-finite values come out as upper-case words, with the sign kept for negative infinity.
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NAN");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "INF");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-INF");
}

struct GeneralCase {
    double value;
    const char* expected;
};

class FormatGeneralTest : public testing::TestWithParam<GeneralCase> {};

// 15 significant digits, with trailing zeros dropped.
TEST_P(FormatGeneralTest, WritesShortestFormWith15Digits) {
    EXPECT_EQ(FormatGeneral(GetParam().value, 15, QLatin1Char('.')),
              QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatGeneralTest,
                         testing::Values(GeneralCase{0.0, "0"}, GeneralCase{150000.0, "150000"},
                                         GeneralCase{48.1173, "48.1173"},
                                         GeneralCase{11.0 + 31.0 / 60.0, "11.5166666666667"},
                                         GeneralCase{1.0 / 3.0, "0.333333333333333"},
                                         GeneralCase{-2.5, "-2.5"}, GeneralCase{0.0001, "0.0001"},
                                         GeneralCase{0.00001, "1E-5"}, GeneralCase{1.5e-7, "1.5E-7"},
                                         GeneralCase{123456789012345.0, "123456789012345"},
                                         GeneralCase{1e15, "1E15"}, GeneralCase{0.1, "0.1"}));

// The "###0.###" pattern: at most 3 decimals, trailing zeros and a bare separator dropped, no
// grouping, halves away from zero.
TEST(FormatUpToDecimals, WritesAtMostTheDecimalsWithoutTrailingZeros) {
    // 999.9996 rounds to 1000.000 and drops both the zeros and the separator. -0.0004 rounds to
    // zero and loses its sign. 1e20 falls back to exponent form.
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {1234.56789, 3, "1234.568"}, {12.5, 3, "12.5"},          {150, 3, "150"},
        {30000, 3, "30000"},         {999.9996, 3, "1000"},      {0.0004, 3, "0"},
        {0.0005, 3, "0.001"},        {-0.0004, 3, "0"},          {-2.0006, 3, "-2.001"},
        {0.125, 2, "0.13"},          {1234567.25, 0, "1234567"}, {1e20, 3, "1E20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatUpToDecimals(c.value, c.decimals, QLatin1Char('.')), QString::fromLatin1(c.expected))
            << c.value;
    // An explicit separator is used regardless of the process-wide one.
    EXPECT_EQ(FormatUpToDecimals(2.25, 3, QLatin1Char(',')), "2,25");
    // Switches the process-wide separator for the two-argument call, then restores '.'.
    SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(FormatUpToDecimals(0.5, 3), "0,5");
    SetDecimalSeparator(QLatin1Char('.'));
    // NaN gives the same word as in FormatFixed.
    EXPECT_EQ(FormatUpToDecimals(std::numeric_limits<double>::quiet_NaN(), 3), "NAN");
}

struct IntCase {
    const char* text;
    // std::nullopt marks text the parser must reject.
    std::optional<qint64> expected;
};

class ParsePlainInt64Test : public testing::TestWithParam<IntCase> {};

TEST_P(ParsePlainInt64Test, AcceptsOnlyThePlainGrammar) {
    // Comparing optionals checks both rejection and value in one assertion.
    EXPECT_EQ(ParsePlainInt64(QString::fromLatin1(GetParam().text)), GetParam().expected) << GetParam().text;
}

// The cases accept leading blanks, an optional sign, and either decimal digits or '$' followed by
// hex digits. They reject trailing blanks, a decimal point, exponents, the "0x" prefix, and a sign
// or '$' without digits. The whole qint64 range is accepted, and one past the maximum is rejected
// rather than wrapped.
INSTANTIATE_TEST_SUITE_P(Cases, ParsePlainInt64Test,
                         testing::Values(IntCase{"12", 12}, IntCase{"  12", 12}, IntCase{"+7", 7},
                                         IntCase{"-0100", -100}, IntCase{"$ff", 255}, IntCase{"-$1F", -31},
                                         IntCase{"12 ", std::nullopt}, IntCase{"1.0", std::nullopt},
                                         IntCase{"", std::nullopt}, IntCase{"-", std::nullopt},
                                         IntCase{"$", std::nullopt}, IntCase{"0x10", std::nullopt},
                                         IntCase{"1e3", std::nullopt},
                                         IntCase{"9223372036854775807", std::numeric_limits<qint64>::max()},
                                         IntCase{"-9223372036854775808", std::numeric_limits<qint64>::min()},
                                         IntCase{"9223372036854775808", std::nullopt}));

TEST(ParsePlainInt, RejectsValuesBeyond32Bits) {
    // The int limits are the boundary: 2147483648 is one past the largest int and is rejected.
    EXPECT_EQ(ParsePlainInt(u"2147483647"), 2147483647);
    EXPECT_EQ(ParsePlainInt(u"-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(ParsePlainInt(u"2147483648"), std::nullopt);
}

struct RealCase {
    const char* text;
    std::optional<double> expected;
};

class ParsePlainRealTest : public testing::TestWithParam<RealCase> {};

TEST_P(ParsePlainRealTest, AcceptsOnlyThePlainGrammar) {
    EXPECT_EQ(ParsePlainReal(QString::fromLatin1(GetParam().text)), GetParam().expected) << GetParam().text;
}

// Leading blanks are allowed, trailing ones are not. A point needs a digit on at least one side:
// ".5" and "1." pass, "." alone fails. A comma, words such as inf and nan, an overflow like 1e400
// and a unit suffix are all rejected.
INSTANTIATE_TEST_SUITE_P(Cases, ParsePlainRealTest,
                         testing::Values(RealCase{"1.5", 1.5}, RealCase{" 1.5", 1.5},
                                         RealCase{"-2e3", -2000.0}, RealCase{"+3", 3.0}, RealCase{".5", 0.5},
                                         RealCase{"1.", 1.0}, RealCase{"2.5E-1", 0.25},
                                         RealCase{"1.5 ", std::nullopt}, RealCase{"1,5", std::nullopt},
                                         RealCase{"1e", std::nullopt}, RealCase{".", std::nullopt},
                                         RealCase{"abc", std::nullopt}, RealCase{"inf", std::nullopt},
                                         RealCase{"nan", std::nullopt}, RealCase{"1e400", std::nullopt},
                                         RealCase{"1.5k", std::nullopt}, RealCase{"", std::nullopt}));

TEST(ParseFormatReal, UsesTheSeparatorAndAllowsSurroundingBlanks) {
    // Blanks on both sides are allowed here. With ',' as the separator, a point no longer reads.
    EXPECT_EQ(ParseFormatReal(u" 1,5 ", QLatin1Char(',')), 1.5);
    EXPECT_EQ(ParseFormatReal(u"1.5", QLatin1Char(',')), std::nullopt);
    EXPECT_EQ(ParseFormatReal(u"1.5 ", QLatin1Char('.')), 1.5);
    // There is no digit grouping: the comma in 1,234.5 makes the text unreadable.
    EXPECT_EQ(ParseFormatReal(u"1,234.5", QLatin1Char('.')), std::nullopt);
    SetDecimalSeparator(QLatin1Char(','));
    // The one-argument call reads the process-wide separator, so "2,25" passes with ',' and fails
    // once '.' is restored.
    EXPECT_EQ(ParseFormatReal(u"2,25"), 2.25);
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(ParseFormatReal(u"2,25"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
