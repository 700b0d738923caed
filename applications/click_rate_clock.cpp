#include "applications/click_rate_clock.h"

#include <QLocale>
#include <QTime>

#include "core/date_time_texts.h"

namespace quorvel {

namespace {
QDateTime SystemNow() {
    return QDateTime::currentDateTime();
}
}  // namespace

QString SystemShortDateFormat() {
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QString SystemLongTimeFormat(const QLocale& locale) {
    // The zone belongs to no list line; the user reads local time.
    return LongTimeFormatWithoutZone(locale);
}

ClickRateClock::ClickRateClock()
    : now_(SystemNow), dateFormat_(SystemShortDateFormat()), timeFormat_(SystemLongTimeFormat()) {}

void ClickRateClock::SetNowSource(std::function<QDateTime()> now) {
    now_ = now ? std::move(now) : std::function<QDateTime()>(SystemNow);
}

void ClickRateClock::SetFormats(const QString& dateFormat, const QString& timeFormat) {
    dateFormat_ = dateFormat;
    timeFormat_ = timeFormat;
}

QString ClickRateClock::DateTimeText(const QDateTime& at) const {
    // Qt's format strings write names and digits the same under every locale.
    return at.date().toString(dateFormat_) + QLatin1Char(' ') + at.time().toString(timeFormat_);
}

QString ClickRateClock::DurationText(qint64 ms) const {
    const qint64 dayMs = 24LL * 3600 * 1000;
    const qint64 ofDay = ((ms % dayMs) + dayMs) % dayMs;
    return QTime(0, 0).addMSecs(static_cast<int>(ofDay)).toString(timeFormat_);
}

}  // namespace quorvel
