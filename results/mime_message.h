#pragma once

// One mail as the SMTP transfer sends it: the top headers and the parts of a multipart root.
// Plain data, built on the GUI thread and handed to the transfer, which encodes it on the wire
// (text part in UTF-8, attachments in Base64).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

class MimeMessage {
  public:
    struct Part {
        enum class Kind { Text, File };
        Kind kind = Kind::Text;
        QByteArray text;         // Text: UTF-8, lines ending in CR LF
        QString path;            // File: read when the mail goes out
        QString fileName;        // File: the name the part carries
        QByteArray contentType;  // "text/plain; charset=UTF-8", "image/jpeg", ...
    };

    // Header fields, filled before EncodeMessage.
    QDateTime date;
    QString from;
    QStringList toList;
    QStringList ccList;
    QString subject;
    QString xMailer;

    // The root part: multipart of this subtype ("mixed").
    void AddPartMultipart(const QString& subtype) { subtype_ = subtype; }
    // A text part of these lines.
    void AddPartText(const QStringList& lines);
    // An attachment read from the file, named after the part of the path after its last "/".
    void AddPartBinaryFromFile(const QString& path);
    // Builds the header lines from the fields.
    void EncodeMessage();

    QString Subtype() const { return subtype_; }
    const QList<Part>& Parts() const { return parts_; }
    // "Name: value" lines, after EncodeMessage.
    const QList<QByteArray>& Headers() const { return headers_; }

  private:
    QString subtype_;
    QList<Part> parts_;
    QList<QByteArray> headers_;
};

// The Date header's text for a time (RFC 5322, English names whatever the locale).
QByteArray MailDateText(const QDateTime& when);

}  // namespace quorvel
