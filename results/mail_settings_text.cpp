/*
 * Turns the seven server settings into one quoted, '/'-delimited line, splits such a line back,
 * fills the boxes and warns about empty ones. Quoting doubles the '|' character, so
 * MailSettingsText output splits back into the same fields whatever they contain.
 * ApplyMailSettingsText uses the splitter with the same delimiter and quote and decides by the
 * field count.
 */
#include "results/mail_settings_text.h"

#include "core/message_catalogue.h"
#include "core/message_panel.h"

namespace quorvel {

namespace {

constexpr QChar kDelimiter = QLatin1Char('/');
constexpr QChar kQuote = QLatin1Char('|');

// Codes 1 to 32 are the control characters and space; NUL is treated as the end of the text
// instead.
bool IsBlank(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// Example: a|b/c becomes |a||b/c|. The '/' needs no escape inside the quotes.
QString Quoted(const QString& value) {
    QString doubled = value;
    doubled.replace(kQuote, QStringLiteral("||"));
    return kQuote + doubled + kQuote;
}

}  // namespace

QString MailSettingsText(const MailServerSettings& s) {
    const QStringList fields{
        s.mailTo, s.mailFrom, s.server, s.user, s.port, s.password, QString::number(s.security)};
    QStringList quoted;
    for (const QString& field : fields) quoted << Quoted(field);
    return quoted.join(kDelimiter);
}

QStringList SplitDelimitedText(const QString& text, QChar delimiter, QChar quote) {
    QStringList fields;
    // A NUL ends the text, as it ends the platform's character strings.
    const qsizetype end = text.indexOf(QChar(0)) >= 0 ? text.indexOf(QChar(0)) : text.size();
    qsizetype p = 0;
    // at() gives NUL at or past the end, so the look-ahead at p+1 and the delimiter test need no
    // bound check.
    const auto at = [&](qsizetype i) { return i < end ? text[i] : QChar(0); };
    while (p < end && IsBlank(at(p))) ++p;
    while (p < end) {
        QString field;
        if (at(p) == quote) {
            ++p;
            for (;;) {
                if (p >= end) break;  // no closing quote: the rest of the text
                if (at(p) == quote) {
                    // Two quote characters in a row stand for one quote inside the field and do
                    // not close it.
                    if (at(p + 1) == quote) {
                        field += quote;
                        p += 2;
                        continue;
                    }
                    ++p;  // the closing quote
                    break;
                }
                field += at(p++);
            }
        } else {
            // An unquoted field also stops at a blank, so "a b" gives two fields, a and b, with no
            // delimiter between them.
            const qsizetype start = p;
            while (p < end && !IsBlank(at(p)) && at(p) != delimiter) ++p;
            field = text.mid(start, p - start);
        }
        fields << field;
        while (p < end && IsBlank(at(p))) ++p;
        // One delimiter is consumed per field. "a//b" gives a, an empty field and b, because the
        // second '/' starts an empty unquoted field.
        if (at(p) == delimiter) {
            // "x/" gives x and an empty field, because the loop ends before another field could be
            // read.
            if (p + 1 >= end) fields << QString();
            do {
                ++p;
            } while (p < end && IsBlank(at(p)));
        }
    }
    return fields;
}

void ApplyMailSettingsText(const QString& text, MailServerSettings& s, MessagePanel& panel) {
    const QStringList fields = SplitDelimitedText(text, kDelimiter, kQuote);
    if (fields.size() < 6) {
        panel.AddMessage(kMessageBlack, MessageText(mail_text::kSettingsCountError));
    } else {
        s.mailTo = fields[0];
        s.mailFrom = fields[1];
        s.server = fields[2];
        s.user = fields[3];
        s.port = fields[4];
        s.password = fields[5];
        s.security = kMailSecurityAuto;
        if (fields.size() == 7) {
            const QString& choice = fields[6];
            // Anything but a single digit 0 to 3, such as "4" or "02", leaves the security on
            // auto.
            if (choice.size() == 1 && choice[0] >= QLatin1Char('0') && choice[0] <= QLatin1Char('3'))
                s.security = choice[0].digitValue();
        }
    }
    // This also runs after a count error, so a short text warns about all six boxes the caller
    // emptied.
    const QString* boxes[] = {&s.mailTo, &s.mailFrom, &s.server, &s.user, &s.port, &s.password};
    for (int i = 0; i < 6; ++i)
        if (boxes[i]->isEmpty()) panel.AddMessage(kMessageBlack, MessageText(mail_text::kMailToMissing + i));
}

}  // namespace quorvel
