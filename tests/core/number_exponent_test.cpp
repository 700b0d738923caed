/*
 * Checks three number helpers. FormatEngineering writes a value with a power-of-ten exponent that
 * is a multiple of three. FormatExponent writes a fixed count of significant digits with a signed
 * exponent. ParseStrictReal tells unreadable text apart from a number outside the double range.
 */
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "core/number_format.h"

namespace quorvel {
namespace {

TEST(FormatEngineering, SnapsTheExponentToAMultipleOfThree) {
    // For example, 12340 with 2 digits is 12.34 times 10^3, written "12.34E3", with the mantissa
    // keeping 2 decimals. 1 and zero get no exponent.
    const struct {
        double x;
        int digits;
        const char* text;
    } cases[] = {
        {500, 2, "0.50E3"},    {1000, 2, "1.00E3"},  {12340, 2, "12.34E3"}, {0.05, 2, "0.05"},
        {0.001, 2, "1.00E-3"}, {1500, 3, "1.500E3"}, {100, 2, "0.10E3"},    {0.01, 2, "10.00E-3"},
        {1, 2, "1.00"},        {1e9, 3, "1.000E9"},  {0, 2, "0.00"},        {-2.5e-7, 2, "-0.25E-6"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatEngineering(c.digits, c.x, QLatin1Char('.')), c.text) << c.x;
}

TEST(FormatExponent, KeepsItsDigitsAndSignsTheExponent) {
    const std::pair<double, const char*> cases[] = {
        {0.5, "5.000E-1"},  {0.0044721, "4.472E-3"}, {-0.25, "-2.500E-1"},
        {12.5, "1.250E+1"}, {0.99996, "1.000E+0"},
    };
    // With 4 significant digits, 0.0044721 gives 4.472E-3. 0.99996 rounds up to 10.00, which
    // carries into the exponent and gives 1.000E+0.
    for (const auto& [x, text] : cases) EXPECT_EQ(FormatExponent(x, 4, QLatin1Char('.')), text) << x;
    EXPECT_EQ(FormatExponent(0.5, 4, QLatin1Char(',')), "5,000E-1");
}

TEST(ParseStrictReal, TellsNoNumberFromANumberTooLarge) {
    const struct {
        const char* text;
        RealRead result;
        double value;
    } cases[] = {
        {"12.5", RealRead::Ok, 12.5},        {" -3e2 ", RealRead::Ok, -300},
        {"1e-999", RealRead::Ok, 0},         {"1e999", RealRead::OutOfRange, 0},
        {"-1e400", RealRead::OutOfRange, 0}, {"0.001e309", RealRead::Ok, 1e306},
        {"12,5", RealRead::Unreadable, 0},   {"abc", RealRead::Unreadable, 0},
        {"", RealRead::Unreadable, 0},       {"1e", RealRead::Unreadable, 0},
    };
    // OutOfRange comes with value 0. An underflow such as 1e-999 reads as Ok with 0, and 0.001e309
    // is judged by its value, 1e306, not by its written exponent.
    for (const auto& c : cases) {
        const StrictReal r = ParseStrictReal(QString::fromLatin1(c.text));
        EXPECT_EQ(r.result, c.result) << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
}

}  // namespace
}  // namespace quorvel
