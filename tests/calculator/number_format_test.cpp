/*
 * Checks the two text conversions of results. FormatGeneral writes a double in a general
 * 15-significant-digit form with a given separator or the locale's. ReadNumber reads box text
 * strictly with "." only and tells readable, unreadable and out-of-range text apart.
 */
#include "calculator/number_format.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace tilmora {
namespace {

// An exponent text carries a separator only when it has a fraction part, as in 1.5E20 against
// 1E15.
struct FormatCase {
    double value;
    const char* dot;    // with "." as separator
    const char* comma;  // with ","
};

// Expected texts of the general 15-digit form, worked out by hand.
const FormatCase kFormatCases[] = {
    {0.0, "0", "0"},
    {20.0, "20", "20"},
    {0.96, "0.96", "0,96"},
    {-147.558203, "-147.558203", "-147,558203"},
    {3e8 / 144e6, "2.08333333333333", "2,08333333333333"},
    {25118.864315095823, "25118.8643150958", "25118,8643150958"},
    {123456789012345.0, "123456789012345", "123456789012345"},
    {1e15, "1E15", "1E15"},
    {1.5e20, "1.5E20", "1,5E20"},
    {0.0001, "0.0001", "0,0001"},
    {0.00012345, "0.00012345", "0,00012345"},
    {0.00001, "1E-5", "1E-5"},  // below 0.0001 the exponent form begins
    {0.000012345, "1.2345E-5", "1,2345E-5"},
    {0.000099999999999999999, "0.0001", "0,0001"},  // rounds up into the fixed form
    {0.000001, "1E-6", "1E-6"},
    {-2.5e-7, "-2.5E-7", "-2,5E-7"},
    {0.1 + 0.2, "0.3", "0,3"},  // rounded to 15 digits
    {9.9999999999999982, "10", "10"},
};

TEST(TilmoraFormat, GeneralFormWithEitherSeparator) {
    for (const auto& c : kFormatCases) {
        EXPECT_EQ(FormatGeneral(c.value, '.'), QString::fromUtf8(c.dot)) << c.dot;
        EXPECT_EQ(FormatGeneral(c.value, ','), QString::fromUtf8(c.comma)) << c.comma;
    }
}

TEST(TilmoraFormat, FollowsTheUsersLocale) {
    // A default-constructed QLocale is the current default, so saved puts back whatever locale was
    // in force before.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ResultFormat::DecimalSeparator(), QChar(','));
    EXPECT_EQ(FormatGeneral(0.96), "0,96");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatGeneral(0.96), "0.96");
    QLocale::setDefault(saved);
}

struct ReadCase {
    const char* text;
    ReadStatus status;
    double value;
};

// Surrounding spaces are allowed. Commas, hex, "inf", "nan", a second point and a bare exponent
// are unreadable. A size no double can hold, whether as large as 1e999 or as small as 1e-999, is
// OutOfRange.
const ReadCase kReadCases[] = {
    {"144", ReadStatus::Ok, 144},          {"0.20", ReadStatus::Ok, 0.2},
    {"-3.5", ReadStatus::Ok, -3.5},        {"+7", ReadStatus::Ok, 7},
    {".5", ReadStatus::Ok, 0.5},           {"5.", ReadStatus::Ok, 5},
    {"1e3", ReadStatus::Ok, 1000},         {"2.5E-3", ReadStatus::Ok, 0.0025},
    {" 12 ", ReadStatus::Ok, 12},          {"1,5", ReadStatus::Unreadable, 0},
    {"", ReadStatus::Unreadable, 0},       {"abc", ReadStatus::Unreadable, 0},
    {"1e", ReadStatus::Unreadable, 0},     {"0x10", ReadStatus::Unreadable, 0},
    {"inf", ReadStatus::Unreadable, 0},    {"nan", ReadStatus::Unreadable, 0},
    {"1.2.3", ReadStatus::Unreadable, 0},  {"1e999", ReadStatus::OutOfRange, 0},
    {"-1e999", ReadStatus::OutOfRange, 0}, {"1e-999", ReadStatus::OutOfRange, 0},
};

TEST(TilmoraFormat, StrictReaderTakesOnlyTheDecimalPoint) {
    for (const auto& c : kReadCases) {
        const NumberReading r = ReadNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(r.status, c.status) << c.text;
        // The value is compared only for Ok readings, since other statuses carry none.
        if (c.status == ReadStatus::Ok) {
            EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace tilmora
