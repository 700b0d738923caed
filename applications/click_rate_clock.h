#pragma once

// Date and time for the click-rate mode: the current time from an injectable source (tests give
// virtual time) and the program's date and time formats, by default the platform's short date and
// long time format (the time zone left out).

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>

namespace quorvel {

class ClickRateClock {
  public:
    ClickRateClock();

    QDateTime Now() const { return now_(); }
    // nullptr puts the system clock back.
    void SetNowSource(std::function<QDateTime()> now);

    QString DateFormat() const { return dateFormat_; }
    QString TimeFormat() const { return timeFormat_; }
    void SetFormats(const QString& dateFormat, const QString& timeFormat);

    // The date, a blank, the time.
    QString DateTimeText(const QDateTime& at) const;
    // A duration in the time format, as a time of day (so it wraps after 24 hours).
    QString DurationText(qint64 ms) const;

  private:
    std::function<QDateTime()> now_;
    QString dateFormat_;
    QString timeFormat_;
};

// The platform's formats (QLocale::system()), the time zone taken out of the time format.
QString SystemShortDateFormat();
QString SystemLongTimeFormat(const QLocale& locale = QLocale::system());

}  // namespace quorvel
