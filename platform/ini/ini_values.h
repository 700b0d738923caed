#pragma once

// Text conversions of the INI layer: the number forms the files hold and their byte encoding.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

namespace quorvel::ini {

// Integer as the profile files store it: optional sign, then decimal digits or "$" / "0x" and up
// to eight hex digits (which wrap to 32 bits, so "$FFFFFFFF" is -1). False on anything else or
// on a decimal value outside the 32-bit range.
bool ParseInteger(QStringView text, int* out);

// Strict decimal number with the given decimal mark: optional sign, digits, optional fraction,
// optional exponent. No thousands marks, no blanks, no "inf"/"nan"; false when out of range.
bool ParseFloat(QStringView text, QChar decimalSeparator, double* out);

// General form with 15 significant digits: fixed notation from 1E-4 up to below 1E15, otherwise
// scientific with a bare exponent ("1E20", "1.5E-6"); "NAN", "INF", "-INF".
QString FormatFloat(double value, QChar decimalSeparator);

// One line (no BOM handling): UTF-8 when it is valid UTF-8, else Windows-1252. Whole files are
// read through DecodeTextFile (platform/ini/text_file.h).
QString DecodeLine(QByteArrayView bytes, bool* windows1252 = nullptr);

// The Windows-1252 bytes of a text (the inverse of the fallback above); a character the code
// page lacks becomes "?".
QByteArray EncodeWindows1252(QStringView text);

}  // namespace quorvel::ini
