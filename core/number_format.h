#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "core/decimal_separator.h"

namespace quorvel {

// The program's one number formatter and its parsing counterpart. Texts on the wire and in files
// never depend on the C locale or QLocale: only the separator passed in (by default the
// process-wide one) decides the decimal mark.
//
// Rounding: the value's 17 significant decimal digits are taken first, then rounded to the wanted
// count with halves going away from zero (2.5 -> "3", -2.5 -> "-3", 0.125 -> "0.13"). A binary
// value just below a half stays below it (2.675 is 2.67499999... and gives "2.67").
//
// Exponent form (used when the integer part needs more digits than the precision, and by
// FormatGeneral for very large or small values): the significant digits without trailing zeros,
// the separator after the first digit when more follow, then "E", a "-" for negative exponents
// only and the exponent without leading zeros: 2e10 -> "2E10", 1.5e-7 -> "1.5E-7".

// Fixed notation with `decimals` digits after the separator, after limiting the value to
// `precision` significant digits (digits beyond it are written as zeros). A value whose integer
// part has more digits than `precision` is written in exponent form instead. A result that
// rounds to zero carries no sign. NaN and infinities give "NAN", "INF" and "-INF".
QString FormatFixed(double value, int decimals, int precision = 10, QChar separator = DecimalSeparator());

// Shortest general form with up to `precision` significant digits: trailing zeros dropped, fixed
// notation unless the value is below 0.0001 in magnitude (after rounding) or needs more than
// `precision` integer digits.
QString FormatGeneral(double value, int precision = 15, QChar separator = DecimalSeparator());

// Fixed notation with at most `decimals` digits after the separator and 15 significant digits, as
// the pattern "###0.###" (for 3) writes it: no grouping, trailing zeros and a bare separator dropped
// (1234.56789 -> "1234.568", 12.5 -> "12.5", 999.9996 -> "1000", 0.0004 -> "0"). A value whose
// integer part needs more than 15 digits is written in exponent form.
QString FormatUpToDecimals(double value, int decimals, QChar separator = DecimalSeparator());

// Exponent form with `digits` significant digits (trailing zeros kept), a signed exponent of at
// least one digit: 0.5 with 4 digits -> "5.000E-1", 12.5 -> "1.250E+1".
QString FormatExponent(double value, int digits, QChar separator = DecimalSeparator());

// Engineering form: the exponent q (the digit count of the integer part, 0 for zero) snapped to
// a multiple of 3 for the two counts above each multiple (1 and 2 -> 0, 4 and 5 -> 3, ...,
// -1 and -2 -> -3, ... down to -15), the mantissa x / 10^q in fixed form with 4 significant digits
// and `digits` decimals, then "E" and q unless q is 0: 500 -> "0.50E3", 0.001 -> "1.00E-3".
QString FormatEngineering(int digits, double value, QChar separator = DecimalSeparator());

// Plain integer parsing: leading blanks, an optional sign, then decimal digits or "$" and
// hexadecimal digits, and nothing after (no trailing blanks either).
std::optional<qint64> ParsePlainInt64(QStringView text);
// The same limited to the 32-bit range.
std::optional<int> ParsePlainInt(QStringView text);

// Plain real parsing: leading blanks, an optional sign, digits with "." as the only decimal mark,
// an optional exponent, and nothing after. Independent of the process-wide separator.
std::optional<double> ParsePlainReal(QStringView text);

// Real parsing in a number format with the given decimal separator (the process-wide one by
// default): blanks allowed before and after, otherwise the plain grammar with `separator` as
// the decimal mark.
std::optional<double> ParseFormatReal(QStringView text, QChar separator = DecimalSeparator());

// A strict read that tells a text that is no number apart from a number too large for a double.
// Blanks are allowed before and after; "." is the only decimal mark. A number too small for a
// double reads as 0.
enum class RealRead { Ok, Unreadable, OutOfRange };
struct StrictReal {
    RealRead result = RealRead::Unreadable;
    double value = 0;
};
StrictReal ParseStrictReal(QStringView text);

}  // namespace quorvel
