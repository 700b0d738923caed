#include "core/date_time_texts.h"

#include <QLocale>

#include <utility>
#include <vector>

#include "core/date_time_separators.h"

namespace quorvel {

namespace {

// Qt patterns carry the locale's separators as literals; the program's placeholder takes the place
// of one only where it stands between two fields (blanks and direction marks aside, as in Egypt's
// "d<RLM>/M<RLM>/yyyy"). A "." elsewhere belongs to a word: both of "H.mm.ss" are separators, the
// one of "'kl'. HH:mm:ss" (Norwegian Nynorsk) and of "H:mm:ss 'ч'." (Bulgarian) stays a ".".
QString WithPlaceholders(const QString& pattern, const QString& separators, const QString& fields,
                         QChar placeholder) {
    const qsizetype n = pattern.size();
    // Quoted text and the quotes themselves are literal.
    std::vector<bool> literal(static_cast<size_t>(n));
    bool quoted = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (pattern[i] == QLatin1Char('\'')) {
            quoted = !quoted;
            literal[static_cast<size_t>(i)] = true;
        } else {
            literal[static_cast<size_t>(i)] = quoted;
        }
    }
    const auto fieldAt = [&](qsizetype i) {
        return i >= 0 && i < n && !literal[static_cast<size_t>(i)] && fields.contains(pattern[i]);
    };
    const auto gap = [&](qsizetype i) {
        return pattern[i].isSpace() || pattern[i].category() == QChar::Other_Format;
    };
    QString out = pattern;
    for (qsizetype i = 0; i < n; ++i) {
        if (literal[static_cast<size_t>(i)] || !separators.contains(pattern[i])) continue;
        qsizetype before = i - 1;
        while (before >= 0 && gap(before)) --before;
        qsizetype after = i + 1;
        while (after < n && gap(after)) ++after;
        if (fieldAt(before) && fieldAt(after)) out[i] = placeholder;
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
                            QStringLiteral("dMy"), QLatin1Char('/'));
}

QString SystemDateTimeTexts::LongTimeFormat() {
    return WithPlaceholders(LongTimeFormatWithoutZone(locale_), QStringLiteral(":."), QStringLiteral("hHmsz"),
                            QLatin1Char(':'));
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
