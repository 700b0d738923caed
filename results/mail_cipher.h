#pragma once

// The cipher of the mail settings files. The byte layout is described in docs/mail.md:
// Base64 of salt (16 random bytes) | cipher text (the text's UTF-16LE bytes, same length) |
// check value (8 bytes); Blowfish with a 56-byte key derived from the passphrase and the salt
// (KDFx over Whirlpool), CBC over whole blocks with a CFB-8 tail, the check value from the last
// feedback register.

#include <QByteArray>
#include <QString>

namespace quorvel {

inline constexpr int kMailSaltSize = 16;
inline constexpr int kMailKeySize = 56;
inline constexpr int kMailCheckSize = 8;

// The stored value of `text`, with a fresh random salt. Empty when no random bytes could be had.
QString EncipherMailSettings(const QString& text, const QString& passphrase);
// The same with the given 16-byte salt.
QString EncipherMailSettings(const QString& text, const QString& passphrase, const QByteArray& salt);

// The text of a stored value; empty when it does not decipher with this passphrase (another
// passphrase, a changed byte, a value too short or not Base64).
QString DecipherMailSettings(const QString& value, const QString& passphrase);

// The key for a passphrase and salt (KDFx over Whirlpool, kMailKeySize bytes).
QByteArray MailSettingsKey(const QString& passphrase, const QByteArray& salt);

// n bytes from the system's cryptographic random source; empty when it failed.
QByteArray MailRandomBytes(int n);

}  // namespace quorvel
