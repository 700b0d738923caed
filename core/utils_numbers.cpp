/*
 * Parses and writes number texts around the process-wide decimal separator. Each routine either
 * sets the separator for one call and restores it, maps "." and "," onto the current one, or
 * relies on the caller having set it. Beside these parsers sit helpers for thousands dots, digit
 * filtering and boolean texts, the packing of version texts into integers and the NMEA position
 * conversion.
 */
#include <cmath>
#include <limits>

#include "core/decimal_separator.h"
#include "core/delimited_field.h"
#include "core/number_format.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"

namespace quorvel {

bool TryStrToFloatDotComma(const QString& text, double& value) {
    const QChar saved = DecimalSeparator();
    SetDecimalSeparator(QLatin1Char('.'));
    std::optional<double> v = ParseFormatReal(text);
    if (!v) {
        SetDecimalSeparator(QLatin1Char(','));
        // The "." reading is tried first; "1,5" only succeeds on this second try.
        v = ParseFormatReal(text);
    }
    // The separator is restored before either return, so a failed parse also leaves it as found.
    SetDecimalSeparator(saved);
    if (!v) return false;
    value = *v;
    return true;
}

double StrToFloatDefDotComma(const QString& text, double def) {
    const QChar sep = DecimalSeparator();
    QString t = text;
    qsizetype i = t.indexOf(QLatin1Char(','));
    // With separator ".", the text "1,5" becomes "1.5" and "1.234,5" becomes "1.234.5", which
    // holds two separators.
    if (i >= 0) t[i] = sep;
    i = t.indexOf(QLatin1Char('.'));
    if (i >= 0) t[i] = sep;
    return ParseFormatReal(t, sep).value_or(def);
}

void ValidatedNumberText(const QString& text, QString& result, double low, double high, double def) {
    // Set first, so any parse failure or out-of-range value leaves the text of def in result.
    result = FormatGeneral(def);
    const auto v = ParsePlainReal(text);
    // Both bounds are inclusive: low and high themselves are accepted.
    if (v && low <= *v && *v <= high) result = FormatFixed(*v, 0);
}

void ValidatedDecimalText(const QString& text, int decimals, QString& result, double low, double high,
                          double def) {
    result = FormatGeneral(def);
    const auto v = ParsePlainReal(text);
    if (v && low <= *v && *v <= high) result = FormatFixed(*v, decimals);
    // The stripping is applied also when the def text was kept.
    result = StripTrailingZeros(result);
}

QString FloatTextFixed3(const QString& text) {
    const auto v = ParseFormatReal(text);
    return v ? FormatFixed(*v, 3, 15) : QString();
}

QString StripTrailingZeros(const QString& text) {
    // An exponent ("1.5E10") ends in exponent digits, not decimals: leave it whole.
    if (!text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('E'))) return text;
    QString t = text;
    // Zeros are cut only up to the "."; the "." stops the loop, so "100.0" gives "100" and keeps
    // the zeros before it. A text such as ".000" ends empty.
    while (!t.isEmpty()) {
        const QChar c = t.back();
        if (c == QLatin1Char('0')) {
            t.chop(1);
        } else {
            if (c == QLatin1Char('.')) t.chop(1);
            break;
        }
    }
    return t;
}

QString InsertThousandDots(const QString& text) {
    if (text.size() <= 3) return text;
    QString out;
    int count = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        out.prepend(text[i]);
        // The i > 0 test keeps a dot from being put in front of the first digit: "123456" gives
        // "123.456".
        if (++count == 3 && i > 0) {
            out.prepend(QLatin1Char('.'));
            count = 0;
        }
    }
    return out;
}

QString InsertThousandDotsIntPart(const QString& text) {
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) return text;
    // Example: "1234567,89" gives "1.234.567,89".
    return InsertThousandDots(text.left(comma)) + text.mid(comma);
}

QString RemoveDots(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('.'));
    return t;
}

QString KeepDigits(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
    }
    return out;
}

int DigitsValue(const QString& text) {
    return ParsePlainInt(KeepDigits(text)).value_or(0);
}

double InterpolateLinear(double x, double y2, double x2, double y1, double x1) {
    if (x < x1) return y1;
    return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

QString DigitsOnly(const QString& text) {
    return KeepDigits(text);
}

QString LowerCaseText(const QString& text) {
    return text.toLower();
}

QString BoolToTrueFalse(bool value) {
    return value ? QStringLiteral("true ") : QStringLiteral("false");
}

QString BoolToOneZero(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

namespace {

// Fields with at least two digits each, concatenated. Computed in 64 bits so that versions such
// as 22.0.0.0.0 keep their order (in 32 bits they overflow and would compare as the oldest).
std::optional<qint64> VersionFieldsToInt(const QString& text, int fields) {
    // The appended "." gives the last field a separator after it, because GetDelimitedField counts
    // a field only when a separator follows. Fields after the last one read are ignored.
    const QString t = text + QLatin1Char('.');
    QString digits;
    for (int k = 0; k < fields; ++k) {
        QString field = GetDelimitedField(t, QLatin1Char('.'), k);
        if (k == fields - 1) field = KeepDigits(field);
        const auto v = ParsePlainInt(field);
        if (!v) return std::nullopt;
        digits += QString::asprintf("%.*d", 2, *v);
    }
    // Digits too many for 64 bits give 0, not nullopt.
    return ParsePlainInt64(digits).value_or(0);
}

}  // namespace

std::optional<qint64> VersionToInt(const QString& text) {
    return VersionFieldsToInt(text, 4);
}

std::optional<qint64> VersionToInt5(const QString& text) {
    return VersionFieldsToInt(text, 5);
}

bool NmeaToDecimalDegrees(const QString& value, const QString& hemisphere, QString& result) {
    // The two digits before the "." are whole minutes; everything before them is degrees. This
    // reads latitudes and longitudes with any number of decimals.
    qsizetype dot = value.indexOf(QLatin1Char('.'));
    if (dot < 0) dot = value.size();
    // At least one degree digit must stand before the two minute digits.
    if (dot < 3) return false;
    const auto degrees = ParsePlainInt(QStringView(value).left(dot - 2));
    if (!degrees) return false;
    QString minutesText = value.mid(dot - 2);
    // The "." becomes "," so that the minutes read with the process-wide separator. Example:
    // "4807.0380" gives degrees 48 and minutes "07,0380", so 48 + 7.038 / 60 = 48.1173.
    minutesText.replace(QLatin1Char('.'), QLatin1Char(','));
    const auto minutes = ParseFormatReal(minutesText);
    if (!minutes) return false;
    double degreesValue = *degrees + *minutes / 60.0;
    // The hemisphere is compared exactly: a lower-case "s" or "w" leaves the value positive.
    if (hemisphere == QLatin1String("S") || hemisphere == QLatin1String("W")) degreesValue = -degreesValue;
    result = FormatGeneral(degreesValue, 15);
    // Any "," in the written value becomes ".", so the result uses "." whatever separator
    // FormatGeneral wrote.
    result.replace(QLatin1Char(','), QLatin1Char('.'));
    return true;
}

}  // namespace quorvel
