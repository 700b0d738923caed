#pragma once

// The plain settings text of a mail settings file and its split back into the window's boxes:
// seven fields, each enclosed in "|", joined by "/":
//     |mail to|/|mail from|/|SMTP server|/|SMTP user|/|SMTP port|/|SMTP password|/|security|
// A "|" inside a field is written doubled, so that any value (a password with "/" or "|") reads
// back as it was.

#include <QChar>
#include <QString>
#include <QStringList>

#include "results/mail_setup.h"

namespace quorvel {

class MessagePanel;

// Catalogue texts of the settings file.
namespace mail_text {
inline constexpr int kSettingsCountError = 199;  // "Error: mail settings cnt error"
inline constexpr int kMailToMissing = 200;       // 200 to 205: one warning per empty box
inline constexpr int kSettingsCryptError = 206;  // "Error: mail settings crypt error"
inline constexpr int kSaveFile = 285;            // "Save file"
inline constexpr int kLoadSettings = 286;        // "Load email settings"
inline constexpr int kFileNotSaved = 372;        // "Error: file not saved, the old file is kept:"
}  // namespace mail_text

QString MailSettingsText(const MailServerSettings& settings);

// The string list's delimited-text rule: fields end at the delimiter or, outside quotes, at a
// blank or control character (blanks between fields are skipped); a field that starts with the
// quote character runs to the next single quote character, a doubled one standing for itself.
// A delimiter at the very end adds an empty last field.
QStringList SplitDelimitedText(const QString& text, QChar delimiter, QChar quote);

// Puts a deciphered settings text into the boxes, which the caller emptied: fewer than six fields
// add text 199 and change nothing; otherwise the first six fill the boxes and the security becomes
// "auto", or the seventh field's choice when there are exactly seven and it is "0" to "3". Then a
// warning (200 to 205) for every box still empty, in box order. Black lines on `panel`.
void ApplyMailSettingsText(const QString& text, MailServerSettings& settings, MessagePanel& panel);

}  // namespace quorvel
