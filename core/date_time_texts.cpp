#include "core/date_time_texts.h"

#include <QLocale>

#include <utility>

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

// CLDR's flexible day period "B" ("in the morning", Taiwan's long time format) is a letter this
// Qt does not know and would print as it stands; AM/PM is the nearest period it has.
QString WithAmPmForDayPeriod(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('B')) {
            out += c;
            ++i;
            continue;
        }
        while (i < format.size() && format[i] == QLatin1Char('B')) ++i;
        out += QStringLiteral("AP");
    }
    return out;
}

}  // namespace

QString WithoutZoneName(const QString& format) {
    QString out;
    bool quoted = false;  // text in single quotes is literal
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) {
            out += c;
            ++i;
            continue;
        }
        while (i < format.size() && format[i] == QLatin1Char('t')) ++i;
        // "(t)" and "[t]" go whole; so do the blanks and the comma that separated the zone from
        // the time ("HH:mm:ss, t").
        for (const auto& [open, close] : {std::pair{'(', ')'}, std::pair{'[', ']'}}) {
            if (out.endsWith(QLatin1Char(open)) && i < format.size() && format[i] == QLatin1Char(close)) {
                out.chop(1);
                ++i;
            }
        }
        while (!out.isEmpty() && (out.back().isSpace() || out.back() == QLatin1Char(','))) out.chop(1);
        if (out.isEmpty())
            while (i < format.size() && (format[i].isSpace() || format[i] == QLatin1Char(','))) ++i;
    }
    return out;
}

QString LongTimeFormatWithoutZone(const QLocale& locale) {
    return WithoutZoneName(WithAmPmForDayPeriod(locale.timeFormat(QLocale::LongFormat)));
}

SystemDateTimeTexts::SystemDateTimeTexts(const QLocale& locale) : locale_(locale) {}

QDateTime SystemDateTimeTexts::Now() {
    return QDateTime::currentDateTime();
}

QString SystemDateTimeTexts::ShortDateFormat() {
    return WithPlaceholders(locale_.dateFormat(QLocale::ShortFormat), QStringLiteral("./-"),
                            QLatin1Char('/'));
}

QString SystemDateTimeTexts::LongTimeFormat() {
    return WithPlaceholders(LongTimeFormatWithoutZone(locale_), QStringLiteral(":."), QLatin1Char(':'));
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
