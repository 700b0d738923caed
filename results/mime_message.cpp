/*
 * Collects one mail for the transfer. Text parts are stored as UTF-8 lines, each ending in CR LF.
 * File parts keep only the path, a name and a MIME type guessed from the extension. EncodeMessage
 * turns the public header fields into "Name: value" lines, so the fields must be set before it
 * runs and Headers() is empty until then.
 */
#include "results/mime_message.h"

#include <QMimeDatabase>

namespace quorvel {

namespace {

// A header value is one line: a line break in a field must not start a header of its own.
QByteArray HeaderValue(const QString& value) {
    // Each CR and LF becomes a blank, so "a\r\nBcc: x" stays inside its own header as "a  Bcc: x".
    QString line = value;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.toUtf8();
}

QByteArray Header(const char* name, const QByteArray& value) {
    return QByteArray(name) + ": " + value;
}

}  // namespace

QByteArray MailDateText(const QDateTime& when) {
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    // offsetFromUtc is in seconds. The sign is written separately and the minutes are split into
    // hours and minutes, so -19800 s gives -330 min and "-0530".
    const int offsetMinutes = when.offsetFromUtc() / 60;
    const int absOffset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    // dayOfWeek runs from 1 (Monday) to 7 and month from 1 to 12, hence the -1 on both indexes.
    return QString::asprintf("%s, %d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[d.dayOfWeek() - 1], d.day(),
                             kMonths[d.month() - 1], d.year(), t.hour(), t.minute(), t.second(),
                             offsetMinutes < 0 ? '-' : '+', absOffset / 60, absOffset % 60)
        .toLatin1();
}

void MimeMessage::AddPartText(const QStringList& lines) {
    Part part;
    part.kind = Part::Kind::Text;
    for (const QString& line : lines) part.text += line.toUtf8() + "\r\n";
    part.contentType = "text/plain; charset=UTF-8";
    parts_ << part;
}

void MimeMessage::AddPartBinaryFromFile(const QString& path) {
    Part part;
    part.kind = Part::Kind::File;
    part.path = path;
    // With no "/", lastIndexOf gives -1, so the whole path becomes the name.
    part.fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    part.contentType = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
    parts_ << part;
}

void MimeMessage::EncodeMessage() {
    // Cleared first, so a second call rebuilds the lines instead of appending to them.
    headers_.clear();
    headers_ << Header("Date", MailDateText(date));
    headers_ << Header("From", HeaderValue(from));
    headers_ << Header("To", HeaderValue(toList.join(QStringLiteral(", "))));
    if (!ccList.isEmpty()) headers_ << Header("Cc", HeaderValue(ccList.join(QStringLiteral(", "))));
    headers_ << Header("Subject", HeaderValue(subject));
    headers_ << Header("X-Mailer", HeaderValue(xMailer));
}

}  // namespace quorvel
