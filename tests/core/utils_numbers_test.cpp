/*
 * Tests number helpers: rounding to int and 64-bit with saturation, text-to-float reading under
 * either decimal mark, range validation, fixed and stripped decimals, thousands dots, delimited
 * fields, version numbers and NMEA coordinates. The fixture sets the global decimal separator to
 * "." before and after each test. Tests that depend on the separator set it themselves, and
 * several check it is unchanged afterwards.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "core/decimal_separator.h"
#include "core/delimited_field.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"

namespace quorvel {
namespace {

class UtilsNumbers : public testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(QLatin1Char('.')); }
    void TearDown() override { SetDecimalSeparator(QLatin1Char('.')); }
};

// Ties go away from zero (-0.5 gives -1). Each case is checked in both widths.
TEST_F(UtilsNumbers, RoundHalfAwayRoundsTiesAwayFromZero) {
    const struct {
        double x;
        int expected;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {0.49999, 0}, {-0.5, -1}, {2.49, 2}, {-2.51, -3}, {0.0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
        EXPECT_EQ(RoundHalfAway64(c.x), c.expected) << c.x;
    }
    // 1e10 + 0.5 is exact as a double, so this is a real tie, and the 64-bit result rounds up to
    // 10000000001.
    EXPECT_EQ(RoundHalfAway64(1e10 + 0.5), 10000000001LL);
    // Values beyond int range clamp to INT_MAX and INT_MIN rather than wrapping.
    EXPECT_EQ(RoundHalfAway(1e10), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfAway(-1e10), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundHalfAway64(std::nan("")), 0);
}

TEST_F(UtilsNumbers, RoundHalfEvenRoundsTiesToTheEvenNeighbour) {
    const struct {
        double x;
        int expected;
    } cases[] = {{2.5, 2},  {3.5, 4},    {-2.5, -2},   {-3.5, -4},   {0.5, 0}, {1.5, 2},
                 {2.51, 3}, {-2.49, -2}, {15.025, 15}, {300.5, 300}, {0.0, 0}, {-0.5, 0}};
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 300.5 gives 300, and -0.5 gives 0.
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.expected) << c.x;
    EXPECT_EQ(RoundHalfEven(1e10), std::numeric_limits<int>::max());
    // At 1e10 the 64-bit tie rule still holds: .5 goes down to the even 10000000000, and
    // 10000000001.5 goes up to the even 10000000002.
    EXPECT_EQ(RoundHalfEven64(10000000000.5), 10000000000LL);
    EXPECT_EQ(RoundHalfEven64(10000000001.5), 10000000002LL);
    EXPECT_EQ(RoundHalfEven(-1e10), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

TEST_F(UtilsNumbers, SecondsToDateTimeCountsDays) {
    EXPECT_DOUBLE_EQ(SecondsToDateTime(0), 0.0);
    // 90061 s is 86400 s (one day) plus 3661 s (1 h 1 min 1 s), so the result is 1 plus 3661/86400
    // days.
    EXPECT_DOUBLE_EQ(SecondsToDateTime(90061), 1.0 + 3661.0 / 86400.0);  // 1 day 01:01:01
}

TEST_F(UtilsNumbers, TryStrToFloatDotCommaAcceptsEitherMarkAndRestoresTheSeparator) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1.5", true, 1.5},    {"1,5", true, 1.5}, {" -2,25 ", true, -2.25},
                 {"1.234,5", false, 0}, {"abc", false, 0},  {"", false, 0}};
    // Every case runs under both separators, to show the result is the same and the separator is
    // restored each time.
    for (QChar before : {QLatin1Char('.'), QLatin1Char(',')}) {
        for (const auto& c : cases) {
            SetDecimalSeparator(before);
            // Preset to -99 so a success must really write the value; on failure the value is not
            // checked.
            double value = -99;
            EXPECT_EQ(TryStrToFloatDotComma(QString::fromLatin1(c.text), value), c.ok) << c.text;
            if (c.ok) {
                EXPECT_DOUBLE_EQ(value, c.value) << c.text;
            }
            EXPECT_EQ(DecimalSeparator(), before) << c.text;
        }
    }
}

// Failure returns the given default, -1. Text with both marks, such as "1.234,5", fails whatever
// the separator.
TEST_F(UtilsNumbers, StrToFloatDefDotCommaReadsMarksAsTheCurrentSeparator) {
    const struct {
        char separator;
        const char* text;
        double expected;
    } cases[] = {{'.', "1,5", 1.5},    {'.', "1.5", 1.5}, {',', "1.5", 1.5}, {',', "1,5", 1.5},
                 {'.', "1.234,5", -1}, {'.', "x", -1},    {',', "", -1}};
    for (const auto& c : cases) {
        SetDecimalSeparator(QLatin1Char(c.separator));
        EXPECT_DOUBLE_EQ(StrToFloatDefDotComma(QString::fromLatin1(c.text), -1), c.expected) << c.text;
        EXPECT_EQ(DecimalSeparator(), QLatin1Char(c.separator));
    }
}

TEST_F(UtilsNumbers, ValidatedNumberTextKeepsValuesInRangeAsWholeUnits) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {{"9000", "9000"}, {"abc", "150000"}, {"0", "150000"}, {"1234.5", "1235"},
                 {"2.5", "3"},     {"9e9", "150000"}, {" 42", "42"},   {"42 ", "150000"}};
    for (const auto& c : cases) {
        QString result = "old";
        // The range here is 1 to 7.5e9 with default 150000. Values are rounded to whole units (2.5
        // gives 3), and out-of-range or unreadable text gives the default. A leading space is
        // accepted but a trailing one is not.
        ValidatedNumberText(QString::fromLatin1(c.text), result, 1, 7.5e9, 150000);
        EXPECT_EQ(result, QString::fromLatin1(c.expected)) << c.text;
    }
}

TEST_F(UtilsNumbers, ValidatedDecimalTextStripsTrailingZerosOnlyWithADot) {
    const struct {
        char separator;
        const char* text;
        const char* expected;
    } cases[] = {{'.', "12.5", "12.5"},  {'.', "12", "12"},      {'.', "100", "100"},
                 {'.', "12.0004", "12"}, {'.', "x", "0.5"},      {',', "12.5", "12,500"},
                 {',', "12,5", "0,5"},   {'.', "1000.25", "0.5"}};
    for (const auto& c : cases) {
        SetDecimalSeparator(QLatin1Char(c.separator));
        QString result;
        // Three decimals, range 0 to 1000, default 0.5. With "." the value is rounded to three
        // places and trailing zeros stripped, so 12.0004 becomes 12.000 and then 12. With "," the
        // zeros stay ("12,500"), and "12,5" falls back to "0,5".
        ValidatedDecimalText(QString::fromLatin1(c.text), 3, result, 0, 1000, 0.5);
        EXPECT_EQ(result, QString::fromLatin1(c.expected)) << c.text;
    }
}

TEST_F(UtilsNumbers, FloatTextFixed3UsesTheCurrentSeparator) {
    // Three decimals are always written: 150000.0625 rounds to 150000.063. Unreadable text gives
    // an empty string.
    EXPECT_EQ(FloatTextFixed3("1.23456"), "1.235");
    EXPECT_EQ(FloatTextFixed3("150000.0625"), "150000.063");
    EXPECT_EQ(FloatTextFixed3("x"), "");
    SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(FloatTextFixed3("1,5"), "1,500");
    // Under "," a dotted value no longer parses and gives empty text.
    EXPECT_EQ(FloatTextFixed3("1.5"), "");
}

TEST_F(UtilsNumbers, StripTrailingZeros) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {{"12.500", "12.5"}, {"12.000", "12"},     {"100", "100"},       {"100.0", "100"},
                 {"0.0", "0"},       {"12,500", "12,500"}, {"1.5E10", "1.5E10"}, {"", ""}};
    // Zeros are stripped only after a "." (12.500 gives 12.5, 100.0 gives 100). Text without a
    // dot, or with a ",", is left as it is.
    for (const auto& c : cases)
        EXPECT_EQ(StripTrailingZeros(c.text), QString::fromLatin1(c.expected)) << c.text;
}

TEST_F(UtilsNumbers, ThousandDots) {
    const struct {
        const char* text;
        const char* dots;
        const char* intPart;
    } cases[] = {
        {"123", "123", "123"},
        {"1234", "1.234", "1234"},
        {"123456", "123.456", "123456"},
        {"1234567", "1.234.567", "1234567"},
        {"1234567,89", "1.234.567.,89", "1.234.567,89"},
        // The integer part alone gets dots, however close the "," is to the end.
        {"1234,5", "123.4,5", "1.234,5"},
        {"1234,", "12.34,", "1.234,"},
        {"123,45", "123.,45", "123,45"},
    };
    // InsertThousandDots counts groups over the whole text, comma part included, so "1234,5"
    // becomes "123.4,5". The IntPart variant groups only the digits before ",".
    for (const auto& c : cases) {
        EXPECT_EQ(InsertThousandDots(c.text), QString::fromLatin1(c.dots)) << c.text;
        EXPECT_EQ(InsertThousandDotsIntPart(c.text), QString::fromLatin1(c.intPart)) << c.text;
    }
}

TEST_F(UtilsNumbers, SmallTextConversions) {
    EXPECT_EQ(RemoveDots("1.000.000"), "1000000");
    EXPECT_EQ(DigitsOnly("a1b2.3-"), "123");
    EXPECT_EQ(KeepDigits("0R7"), "07");
    EXPECT_EQ(LowerCaseText("AbC.LIM"), "abc.lim");
    // "true " carries a trailing space, so both answers are five characters wide.
    EXPECT_EQ(BoolToTrueFalse(true), "true ");
    EXPECT_EQ(BoolToTrueFalse(false), "false");
    EXPECT_EQ(BoolToOneZero(true), "1");
    EXPECT_EQ(BoolToOneZero(false), "0");
}

TEST_F(UtilsNumbers, DigitsValueReadsTheDigitsAsOneNumber) {
    // All digits in the text are joined into one number, ignoring signs and points ("-12.5" gives
    // 125). Too many digits to fit gives 0.
    EXPECT_EQ(DigitsValue("YES 45"), 45);
    EXPECT_EQ(DigitsValue("-12.5"), 125);
    EXPECT_EQ(DigitsValue(""), 0);
    EXPECT_EQ(DigitsValue("NO"), 0);
    EXPECT_EQ(DigitsValue("99999999999"), 0);
}

TEST_F(UtilsNumbers, InterpolateLinearHoldsBelowTheFirstPoint) {
    // The arguments come as (x, y2, x2, y1, x1).
    EXPECT_DOUBLE_EQ(InterpolateLinear(12, 4.35, 23, 1.5, 11), 1.7375);
    // An x below x1 returns y1 instead of extrapolating.
    EXPECT_DOUBLE_EQ(InterpolateLinear(5, 4.35, 23, 1.5, 11), 1.5);
}

// Only fields closed by a delimiter count: "a.b" has no field 1, because "b" is never terminated.
// An empty field between two delimiters still takes an index.
TEST_F(UtilsNumbers, GetDelimitedFieldCountsOnlyTerminatedFields) {
    const struct {
        const char* text;
        char delimiter;
        int index;
        const char* expected;
    } cases[] = {
        {"a.b.c.", '.', 0, "a"},
        {"a.b.c.", '.', 2, "c"},
        {"a.b", '.', 1, ""},
        {"a..b.", '.', 1, ""},
        {"a..b.", '.', 2, "b"},
        {"a.b.", '.', 5, ""},
        {"a.b.", '.', -1, ""},
        {"12;150,5;45,2;", ';', 1, "150,5"},
        {"12;150,5;45,2;", ';', 3, ""},
        {"a;b", ';', 1, ""},
        {"abc", ';', 0, ""},
        {"", ';', 0, ""},
        {";", ';', 0, ""},
        {"3;1234.50;41.20;", ';', 0, "3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDelimitedField(c.text, QLatin1Char(c.delimiter), c.index),
                  QString::fromLatin1(c.expected))
            << c.text << " " << c.index;
    }
}

TEST_F(UtilsNumbers, VersionToIntPadsFieldsAndComputesIn64Bits) {
    const struct {
        const char* text;
        std::optional<qint64> four;
        std::optional<qint64> five;
    } cases[] = {
        {"1.2.9.3", 1020903, std::nullopt},
        {"3.2.2.6.0R7", 3020206, 302020607},
        {"2.2.1.2.5", 2020102, 202010205},
        // Beyond 32 bits: still ordered above every older version.
        {"22.0.0.0.0", 22000000, 2200000000LL},
        {"1.2.100.3", 10210003, std::nullopt},
        {"1.2.x.3", std::nullopt, std::nullopt},
        {"1.2.9", std::nullopt, std::nullopt},
        {"1.2.9.R", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionToInt(c.text), c.four) << c.text;
        EXPECT_EQ(VersionToInt5(c.text), c.five) << c.text;
    }
    // 2200000000 exceeds 32-bit int range, and the 64-bit value still orders the newer version
    // first.
    EXPECT_GT(*VersionToInt5("22.0.0.0.0"), *VersionToInt5("2.2.1.2.7"));
}

// The input is degrees then minutes: 4807.0380 is 48 + 7.038 / 60 = 48.1173, and 01131.0000 is 11
// + 31 / 60. S and W negate the result. Any number of minute decimals is accepted.
TEST_F(UtilsNumbers, NmeaToDecimalDegrees) {
    const struct {
        const char* value;
        const char* hemisphere;
        const char* expected;  // nullptr: conversion fails
    } cases[] = {
        {"4807.0380", "N", "48.1173"},
        {"01131.0000", "E", "11.5166666666667"},
        {"01131.0000", "W", "-11.5166666666667"},
        {"4807.0380", "S", "-48.1173"},
        // Receivers with other decimal counts read the same way.
        {"4807.038", "N", "48.1173"},
        {"4807.03800", "N", "48.1173"},
        {"01131.00", "E", "11.5166666666667"},
        {"ab07.0380", "N", nullptr},
        {"4807.03x0", "N", nullptr},
        {"07.5", "N", nullptr},
        {"", "N", nullptr},
    };
    // On failure the result must keep "untouched", so a failed conversion writes nothing. The ","
    // separator is checked to survive each call.
    SetDecimalSeparator(QLatin1Char(','));  // as the GPS reader sets it
    for (const auto& c : cases) {
        QString result = "untouched";
        const bool ok = NmeaToDecimalDegrees(c.value, c.hemisphere, result);
        EXPECT_EQ(ok, c.expected != nullptr) << c.value;
        EXPECT_EQ(result, c.expected ? QString::fromLatin1(c.expected) : QStringLiteral("untouched"))
            << c.value;
        EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
    }
}

TEST_F(UtilsNumbers, NmeaMinutesNeedTheCommaSeparator) {
    QString result;
    SetDecimalSeparator(QLatin1Char('.'));
    // Under "." the same valid text fails, so the routine relies on "," being set.
    EXPECT_FALSE(NmeaToDecimalDegrees("4807.0380", "N", result));
}

}  // namespace
}  // namespace quorvel
