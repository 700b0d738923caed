/*
 * Runs the program's number formatting and parsing helpers while the C, C++ and Qt locales all use
 * comma decimals, and checks that they still write and read the dot the program's texts use. The
 * fixture saves all three locales in SetUp, switches them to German rules and restores them in
 * TearDown, so later tests start from the locales they had.
 */
#include <QLocale>
#include <clocale>
#include <locale>
#include <string>

#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "core/decimal_separator.h"
#include "core/number_format.h"
#include "core/utils_freq.h"
#include "core/utils_numbers.h"

namespace quorvel {
namespace {

// Facet with a comma decimal point, a dot thousands separator and groups of three digits; on the
// classic locale it makes any stream using the global C++ locale write 1234.5 as "1.234,5".
struct GermanPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Puts every locale the process has under German rules: the C locale when a German (or any comma)
// locale is installed, the global C++ locale and Qt's default locale always.
class UnderGermanLocale : public testing::Test {
  protected:
    void SetUp() override {
        // A nullptr name only queries the current C locale; the result is copied into a
        // std::string because the text it points to may be overwritten by the next setlocale call.
        savedC_ = std::setlocale(LC_ALL, nullptr);
        savedCpp_ = std::locale();
        savedQt_ = QLocale();
        // The names are tried in order and the first one the system accepts is kept; a failed
        // setlocale leaves the locale unchanged, so with none installed cLocale_ stays empty and
        // only the C++ and Qt locales are German.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252"}) {
            if (std::setlocale(LC_ALL, name)) {
                cLocale_ = name;
                break;
            }
        }
        // The locale takes ownership of the facet created with new and deletes it when the last
        // locale copy using it goes away.
        std::locale::global(std::locale(std::locale::classic(), new GermanPunct));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The program's own separator is set to '.' so a value left by another test cannot change
        // what the helpers produce here.
        SetDecimalSeparator(QLatin1Char('.'));
        RecordProperty("c_locale", cLocale_.empty() ? "not installed (C++ and Qt locales only)" : cLocale_);
    }
    void TearDown() override {
        // Each locale goes back to the value saved in SetUp, and the separator is set to '.' again
        // so the next test starts with it.
        std::setlocale(LC_ALL, savedC_.c_str());
        std::locale::global(savedCpp_);
        QLocale::setDefault(savedQt_);
        SetDecimalSeparator(QLatin1Char('.'));
    }

    std::string savedC_;
    std::locale savedCpp_;
    QLocale savedQt_;
    std::string cLocale_;
};

TEST_F(UnderGermanLocale, FormattersAndParsersGiveTheSameResults) {
    // Guard: if Qt were still on a dot locale, every check below would pass without proving
    // anything.
    EXPECT_EQ(QLocale().toString(1.5), "1,5");  // the German rules are in force

    // 2.5 with no decimals gives "3", so halves round up here rather than to the even neighbour;
    // the 2e10 line shows a large value written with a capital E exponent instead of digits.
    EXPECT_EQ(FormatFixed(2.5, 0), "3");
    EXPECT_EQ(FormatFixed(1234.5678, 2), "1234.57");
    EXPECT_EQ(FormatFixed(2e10, 0), "2E10");
    // 11 + 31/60 = 11.516666..., written with 15 significant digits and a dot.
    EXPECT_EQ(FormatGeneral(11.0 + 31.0 / 60.0), "11.5166666666667");
    EXPECT_EQ(ParsePlainReal(u"1.5"), 1.5);
    // The plain parsers take only the dot form: a comma decimal and a dot used as thousands
    // grouping are both rejected.
    EXPECT_EQ(ParsePlainReal(u"1,5"), std::nullopt);
    EXPECT_EQ(ParsePlainInt(u"1.000"), std::nullopt);
    EXPECT_EQ(FreqTextToHz("1.5k"), "1500");
    // 30000 kHz is written as MHz with three decimals and a dot: 30000 / 1000 = "30.000 MHz".
    EXPECT_EQ(FormatFreqKhz("30000"), "30.000 MHz");
    EXPECT_EQ(FloatTextFixed3("0.0005"), "0.001");
    // Each part takes two decimal digits: 1*1000000 + 2*10000 + 9*100 + 3 = 1020903.
    EXPECT_EQ(VersionToInt("1.2.9.3"), 1020903);
    double value = 0;
    // Unlike ParsePlainReal, this parser accepts a comma as the decimal mark.
    EXPECT_TRUE(TryStrToFloatDotComma("1,5", value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    // Dots are read as grouping and the comma as the decimal mark, giving 1000000.5, which rounds
    // up to the whole hertz 1000001.
    EXPECT_EQ(FreqTextToIntHz("1.000.000,5"), "1000001");
    QString degrees;
    // NMEA ddmm.mmmm: 48 degrees plus 07.0380 minutes / 60 = 48.1173, written with four decimals
    // and a dot.
    ASSERT_TRUE(NmeaToDecimalDegrees("4807.0380", "N", degrees));
    EXPECT_EQ(degrees, "48.1173");
}

}  // namespace
}  // namespace quorvel
