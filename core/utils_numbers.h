#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace quorvel {

// Number texts. Conversions that name no separator of their own use the process-wide decimal
// separator (core/decimal_separator.h). GUI thread only.

// Accepts "." or "," as decimal mark; the process-wide separator is left as it was found.
bool TryStrToFloatDotComma(const QString& text, double& value);
// Reads the first "," and then the first "." as the current separator; `def` when not a number.
double StrToFloatDefDotComma(const QString& text, double def);
// result := def in general form; a plain-parsed value within [low, high] replaces it, written
// with 0 decimals (rounded to whole units).
void ValidatedNumberText(const QString& text, QString& result, double low, double high, double def);
// The same with `decimals` decimals, then StripTrailingZeros.
void ValidatedDecimalText(const QString& text, int decimals, QString& result, double low, double high,
                          double def);
// The text read with the current separator, written with 3 decimals (15 significant digits);
// empty when it is not a number.
QString FloatTextFixed3(const QString& text);
// "12.500" -> "12.5", "12.000" -> "12", "100" -> "100"; texts in exponent form are left alone.
QString StripTrailingZeros(const QString& text);

// "1234567" -> "1.234.567"; texts of 3 characters or fewer come back unchanged.
QString InsertThousandDots(const QString& text);
// The same on the part before the first ","; a text without "," comes back unchanged.
QString InsertThousandDotsIntPart(const QString& text);
QString RemoveDots(const QString& text);
QString DigitsOnly(const QString& text);
QString KeepDigits(const QString& text);
QString LowerCaseText(const QString& text);

// The digits of a text as one integer ("-" and "." dropped: "-12.5" -> 125); 0 when there are
// none or too many for an int.
int DigitsValue(const QString& text);
// x >= x1: the line through (x1, y1) and (x2, y2) at x; below x1: y1.
double InterpolateLinear(double x, double y2, double x2, double y1, double x1);

QString BoolToTrueFalse(bool value);  // "true " (one trailing blank) or "false"
QString BoolToOneZero(bool value);    // "1" or "0"

// Firmware versions as comparable integers: fields written with at least two digits and
// concatenated ("1.2.9.3" -> 1020903). VersionToInt reads four fields, VersionToInt5 five; the
// last one keeps only its digits ("0R7" -> 07). nullopt for a field that is not an integer or a
// missing field; 0 when the digits exceed 64 bits.
std::optional<qint64> VersionToInt(const QString& text);
std::optional<qint64> VersionToInt5(const QString& text);

// An NMEA position field (degrees followed by two minute digits, ".", decimals) as decimal
// degrees in general form with "." ("4807.0380", "N" -> "48.1173"); negative for "S" and "W".
// The minutes are read with the process-wide separator, which must be "," (the GPS reader sets
// it). Returns false, leaving `result` alone, when a part does not convert.
bool NmeaToDecimalDegrees(const QString& value, const QString& hemisphere, QString& result);

}  // namespace quorvel
