/*
 * Tests the text routines for frequencies. The parsers read text with k, M or G suffixes into Hz
 * text, and the formatters turn kHz text into a kHz, MHz or GHz display, or into empty text when
 * the value is out of range. All routines depend on the global decimal separator, and some change
 * it. So every case also checks which separator is left afterwards. The fixture sets "." before
 * and after each test so no test sees another's separator.
 */
#include <functional>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "core/decimal_separator.h"
#include "core/utils_freq.h"
#include "core/utils_numbers.h"

namespace quorvel {
namespace {

struct TextCase {
    const char* text;
    const char* expected;
};

// SetUp and TearDown both set the separator because it is global state that outlives a single
// test.
class UtilsFreq : public testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(QLatin1Char('.')); }
    void TearDown() override { SetDecimalSeparator(QLatin1Char('.')); }

    // Calls the routine on each case, then checks both the result and the separator left. The case
    // text is streamed into each failure so the failing row is named.
    template <typename F, size_t N>
    void ExpectAll(F routine, const TextCase (&cases)[N], QChar separatorAfter) {
        for (const TextCase& c : cases) {
            EXPECT_EQ(routine(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
            EXPECT_EQ(DecimalSeparator(), separatorAfter) << c.text;
        }
    }
};

TEST_F(UtilsFreq, FreqTextToHz) {
    // The rows show several rules. A comma is read as a decimal mark ("1,5"), and results are
    // rounded to whole Hz (1.23456789012M gives 1234568). Text after the suffix letter is ignored
    // ("2k5" gives 2000), and a space before the suffix makes the text invalid.
    const TextCase cases[] = {
        {"1,5", "1.5"},
        {"1234", "1234"},
        {"1.5k", "1500"},
        {"1.5kHz", "1500"},
        {"3M", "3000000"},
        {"2.4GHz", "2400000000"},
        {"1.23456789012M", "1234568"},
        {"2k5", "2000"},
        {"1.5 k", "not valid"},
        {"2 kHz", "not valid"},
        {"abc", "not valid"},
        {"", "not valid"},
        // 2e10 needs 11 digits, more than the precision of 10 used for K.
        {"20000000K", "2E10"},
        // M and G use a precision of 12.
        {"20000M", "20000000000"},
    };
    // FreqTextToHz keeps the separator it finds, so starting from "." leaves ".".
    ExpectAll(FreqTextToHz, cases, QLatin1Char('.'));
}

TEST_F(UtilsFreq, SuffixFreqTextToHz) {
    // The suffix letter stands for the decimal point ("1M5" is 1.5 MHz, "1m05" is 1.05 MHz). Text
    // without a suffix is returned with its mark written as ",". A value with a suffix letter but
    // a malformed remainder ("1K5M") is not parsed at all.
    const TextCase cases[] = {
        {"1M5", "1500000"},
        {"2K25", "2250"},
        {"1M", "1000000"},
        {"1.5M", "1500000"},
        {"1m05", "1050000"},
        {"1,5", "1,5"},
        {"1.5", "1,5"},
        {"1500", "1500"},
        {"abc", "not valid"},
        // K is present but "5M" is no digit string; M then has "1K5" before it: nothing parses.
        {"1K5M", "not valid"},
    };
    ExpectAll(SuffixFreqTextToHz, cases, QLatin1Char('.'));
}

TEST_F(UtilsFreq, FreqTextToIntHzReadsDotsAsThousandsAndLeavesTheCommaSeparator) {
    // Dots are removed as thousands marks, so "1.5M" reads as 15 MHz, while "," is the decimal
    // mark. 1500,5 rounds away from zero to 1501 and -1500,5 to -1501. 1e15 is accepted and 2e15
    // gives "?".
    const TextCase cases[] = {
        {"1.000.000", "1000000"},     {"1,5M", "1500000"},    {"1M5", "1500000"}, {"1.5M", "15000000"},
        {"1500,5", "1501"},           {"-1500,5", "-1501"},   {"abc", "?"},       {"2e15", "?"},
        {"1e15", "1000000000000000"}, {"10G", "10000000000"},
    };
    // This routine leaves "," set, even though the fixture started it from ".".
    ExpectAll(FreqTextToIntHz, cases, QLatin1Char(','));
}

TEST_F(UtilsFreq, FormatFreqKhz) {
    // The test starts from "," to show the formatter switches to "." while "150,4" is still read
    // as 150.4. The row 999.6 giving "1000 kHz" shows the unit is picked before rounding. Zero,
    // negatives and 1e9 give empty text, and unparsable text comes back with "," turned into ".".
    SetDecimalSeparator(QLatin1Char(','));  // every display routine switches to "."
    const TextCase cases[] = {
        {"150", "150 kHz"},
        {"150,4", "150 kHz"},
        {"999.6", "1000 kHz"},
        {"30000", "30.000 MHz"},
        {"2400000", "2.400 GHz"},
        {"0", ""},
        {"-5", ""},
        {"1000000000", ""},
        {"abc,d", "abc.d"},
    };
    ExpectAll(FormatFreqKhz, cases, QLatin1Char('.'));
}

TEST_F(UtilsFreq, FormatFreqKhzOnly) {
    const TextCase cases[] = {
        {"12.5", "13 kHz"}, {"29999999", "29999999 kHz"}, {"30000000", ""}, {"0", ""}, {"x,y", "x.y"}};
    ExpectAll(FormatFreqKhzOnly, cases, QLatin1Char('.'));
}

TEST_F(UtilsFreq, FormatFreqKhzInt) {
    // Only whole numbers are read: "12.5" and "abc" both give "0 kHz". In-range values switch unit
    // at 1000 and 1000000 and keep all their digits (1234567 gives 1.234567 GHz).
    const TextCase cases[] = {{"999", "999 kHz"},
                              {"1500", "1.500 MHz"},
                              {"1234567", "1.234567 GHz"},
                              {"12.5", "0 kHz"},
                              {"abc", "0 kHz"},
                              {"0", ""},
                              {"100000000", ""},
                              {"-3", ""}};
    ExpectAll(FormatFreqKhzInt, cases, QLatin1Char('.'));
}

TEST_F(UtilsFreq, FormatFreqKhz3And6) {
    // The 3 variant shows three decimals in kHz and MHz; 0,0005 rounds up to 0.001 kHz. The GHz
    // case keeps the six digits of 1234567.
    const TextCase three[] = {{"9", "9.000 kHz"},     {"1500", "1.500 MHz"}, {"1234567", "1.234567 GHz"},
                              {"abc", "0 kHz"},       {"1e8", ""},           {"0", ""},
                              {"0,0005", "0.001 kHz"}};
    ExpectAll(FormatFreqKhz3, three, QLatin1Char('.'));
    const TextCase six[] = {
        {"9", "9.000000 kHz"}, {"1500", "1.500000 MHz"}, {"2400000", "2.400000 GHz"}, {"abc", "0 kHz"}};
    ExpectAll(FormatFreqKhz6, six, QLatin1Char('.'));
}

TEST_F(UtilsFreq, FormatFreqKhzRounded) {
    // The second argument here is 1. The results always show three decimals: 99.9996 gives 100.000
    // kHz, and 0.002 is empty while 0.0021 is not, so the lower bound excludes 0.002 itself.
    const TextCase cases[] = {
        {"12.3456", "12.346 kHz"},
        {"99.9996", "100.000 kHz"},
        {"150.5", "151.000 kHz"},
        {"1500.4", "1.500 MHz"},
        {"2400000.4", "2.400000 GHz"},
        {"0.002", ""},
        {"0.0021", "0.002 kHz"},
        {"1e8", ""},
        {"abc", ""},
    };
    ExpectAll([](const QString& t) { return FormatFreqKhzRounded(t, 1); }, cases, QLatin1Char('.'));
}

// The separator each routine leaves behind, starting from the other mark: the display family
// sets ".", the generator parsing sets ",", the others convert with what they find and keep it.
TEST_F(UtilsFreq, EachRoutineLeavesTheSeparatorItStates) {
    // Each row gives the separator set before the call, the call itself, its result, and the
    // separator it must leave.
    const struct {
        const char* name;
        char before;
        std::function<QString()> call;
        const char* expected;
        char after;
    } cases[] = {
        {"FormatFreqKhz", ',', [] { return FormatFreqKhz("30000"); }, "30.000 MHz", '.'},
        {"FormatFreqKhzOnly", ',', [] { return FormatFreqKhzOnly("12,5"); }, "13 kHz", '.'},
        {"FormatFreqKhzInt", ',', [] { return FormatFreqKhzInt("1500"); }, "1.500 MHz", '.'},
        {"FormatFreqKhz3", ',', [] { return FormatFreqKhz3("9"); }, "9.000 kHz", '.'},
        {"FormatFreqKhz6", ',', [] { return FormatFreqKhz6("1500"); }, "1.500000 MHz", '.'},
        {"FormatFreqKhzRounded", ',', [] { return FormatFreqKhzRounded("12.3456", 1); }, "12.346 kHz", '.'},
        {"FreqTextToIntHz", '.', [] { return FreqTextToIntHz("1500,5"); }, "1501", ','},
        {"FreqTextToHz", ',', [] { return FreqTextToHz("1.5k"); }, "1500", ','},
        {"SuffixFreqTextToHz", ',', [] { return SuffixFreqTextToHz("1M5"); }, "1500000", ','},
        {"ValidatedNumberText", ',',
         [] {
             QString result;
             // "abc" fails, so the default 2.5 is written using the current separator ",".
             ValidatedNumberText("abc", result, 1, 10, 2.5);
             return result;
         },
         "2,5", ','},
        {"FloatTextFixed3", ',', [] { return FloatTextFixed3("2,5"); }, "2,500", ','},
        {"TryStrToFloatDotComma", ',',
         [] {
             double v = 0;
             // The value is turned into text only on success; a failure gives an empty string that
             // cannot match "1.5".
             return TryStrToFloatDotComma("1.5", v) ? QString::number(v) : QString();
         },
         "1.5", ','},
    };
    // The separator is set per row, so one row's leftover separator never becomes the next row's
    // starting point.
    for (const auto& c : cases) {
        SetDecimalSeparator(QLatin1Char(c.before));
        EXPECT_EQ(c.call(), QString::fromLatin1(c.expected)) << c.name;
        EXPECT_EQ(DecimalSeparator(), QLatin1Char(c.after)) << c.name;
    }
}

}  // namespace
}  // namespace quorvel
