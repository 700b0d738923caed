#include "core/date_time_texts.h"

#include <QLocale>

#include "core/date_time_separators.h"

namespace quorvel {

namespace {

// Qt patterns carry the locale's separators as literals; the program's placeholders replace them.
QString WithPlaceholders(QString pattern, const QString& separators, QChar placeholder) {
    QString out;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        out += (!quoted && separators.contains(c)) ? placeholder : c;
    }
    return out;
}

}  // namespace

QDateTime SystemDateTimeTexts::Now() {
    return QDateTime::currentDateTime();
}

QString SystemDateTimeTexts::ShortDateFormat() {
    return WithPlaceholders(QLocale::system().dateFormat(QLocale::ShortFormat), QStringLiteral("./-"),
                            QLatin1Char('/'));
}

QString SystemDateTimeTexts::LongTimeFormat() {
    // Qt's long form ends with the time zone, which the platform's long time does not have.
    QString pattern = QLocale::system().timeFormat(QLocale::LongFormat);
    pattern.remove(QLatin1Char('t'));
    return WithPlaceholders(pattern.trimmed(), QStringLiteral(":."), QLatin1Char(':'));
}

QString FormatDateTimePattern(const QDateTime& moment, const QString& pattern, QChar dateSeparator,
                              QChar timeSeparator) {
    QString qtPattern;
    bool quoted = false;
    auto literal = [](QChar c) {
        // A separator that is itself a pattern letter must be quoted.
        return c.isLetter() ? QStringLiteral("'") + c + QStringLiteral("'") : QString(c);
    };
    for (QChar c : pattern) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('/'))
            qtPattern += literal(dateSeparator);
        else if (!quoted && c == QLatin1Char(':'))
            qtPattern += literal(timeSeparator);
        else
            qtPattern += c;
    }
    return QLocale::c().toString(moment, qtPattern);
}

QString DateText(DateTimeTexts& texts, const QDateTime& moment) {
    return FormatDateTimePattern(moment, texts.ShortDateFormat(), DateSeparator(), TimeSeparator());
}

QString TimeText(DateTimeTexts& texts, const QDateTime& moment) {
    return FormatDateTimePattern(moment, texts.LongTimeFormat(), DateSeparator(), TimeSeparator());
}

QString DateTimeText(DateTimeTexts& texts, const QDateTime& moment) {
    return DateText(texts, moment) + QLatin1Char(' ') + TimeText(texts, moment);
}

}  // namespace quorvel
