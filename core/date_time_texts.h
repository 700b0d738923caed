#pragma once

// Date and time texts in the system's short-date and long-time forms, with the program's date
// and time separators (core/decimal_separator.h) in place of the system's. The clock and the
// forms come from one service so that tests fix both.

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quorvel {

class DateTimeTexts {
  public:
    virtual ~DateTimeTexts() = default;
    virtual QDateTime Now() = 0;
    // Qt date-format patterns; "/" stands for the date separator ("dd/MM/yyyy").
    virtual QString ShortDateFormat() = 0;
    // ":" stands for the time separator ("HH:mm:ss").
    virtual QString LongTimeFormat() = 0;
};

// A QLocale time format without its zone field ("t", "tttt") and the brackets, blanks or comma
// around it ("H:mm:ss (t)", "Bh:mm:ss [t]" and "HH:mm:ss, t" lose all of " (t)", " [t]", ", t");
// quoted text stays.
QString WithoutZoneName(const QString& format);
// The locale's long time format without the zone field Qt's long format adds and the platform's
// long time does not have, and with AM/PM for a day period ("B") Qt cannot write. The one rule
// for every time text the program writes.
QString LongTimeFormatWithoutZone(const QLocale& locale);

// The local clock and the forms of a locale, the system's by default.
class SystemDateTimeTexts : public DateTimeTexts {
  public:
    explicit SystemDateTimeTexts(const QLocale& locale = QLocale::system());
    QDateTime Now() override;
    QString ShortDateFormat() override;
    QString LongTimeFormat() override;

  private:
    QLocale locale_;
};

// A pattern of DateTimeTexts with its separators put in; independent of the user's locale.
QString FormatDateTimePattern(const QDateTime& moment, const QString& pattern, QChar dateSeparator,
                              QChar timeSeparator);
// The short date, the long time, and both joined by a blank, with the program's separators.
QString DateText(DateTimeTexts& texts, const QDateTime& moment);
QString TimeText(DateTimeTexts& texts, const QDateTime& moment);
QString DateTimeText(DateTimeTexts& texts, const QDateTime& moment);

}  // namespace quorvel
