#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "core/date_time_separators.h"
#include "core/date_time_texts.h"
#include "qstring_printer.h"

namespace quorvel {
namespace {

// The program's separators take the place of the locale's only between two fields of a date or
// a time; a "." that belongs to a word of the locale's pattern stays.
TEST(DateTimeTexts, SeparatorsStandOnlyBetweenTwoFields) {
    const QDateTime moment(QDate(2026, 12, 13), QTime(5, 10, 44));
    const struct {
        QLocale locale;
        const char* date;
        const char* time;
    } cases[] = {
        // "d.MM.yy 'г'." and "H:mm:ss 'ч'.": the last "." ends the abbreviation.
        {QLocale(QLocale::Bulgarian, QLocale::Bulgaria), "13-12-26 г.", "5:10:44 ч."},
        // "'kl'. HH:mm:ss"
        {QLocale(QLocale::NorwegianNynorsk, QLocale::Norway), "13-12-2026", "kl. 05:10:44"},
        // "H.mm.ss": both are separators.
        {QLocale(QLocale::Finnish, QLocale::Finland), "13-12-2026", "5:10:44"},
        // "dd. MM. yyyy.": a blank may follow the separator.
        {QLocale(QLocale::Croatian, QLocale::Croatia), "13- 12- 2026.", "05:10:44"},
        // "d<RLM>/M<RLM>/yyyy": the direction marks stay beside the separator.
        {QLocale(QLocale::Arabic, QLocale::Egypt), "13\u200f-12\u200f-2026", "5:10:44 AM"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12-13-26", "5:10:44 AM"},
    };
    SetDateSeparator(QLatin1Char('-'));
    SetTimeSeparator(QLatin1Char(':'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        SystemDateTimeTexts texts(c.locale);
        EXPECT_EQ(DateText(texts, moment), QString::fromUtf8(c.date))
            << texts.ShortDateFormat().toStdString();
        EXPECT_EQ(TimeText(texts, moment), QString::fromUtf8(c.time)) << texts.LongTimeFormat().toStdString();
    }
    SetDateSeparator(QLatin1Char('/'));
}

}  // namespace
}  // namespace quorvel
