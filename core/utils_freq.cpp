/*
 * Converts typed frequency texts to Hz and formats kHz values for display. The converters replace
 * the first "," by "." and try a plain number first, then a unit letter. The display routines
 * share ReadDisplayInput, which also sets the process-wide separator to ".", and FormatInBands,
 * which uses the first band that holds the value. A value outside every band gives an empty text.
 */
#include <cmath>

#include "core/decimal_separator.h"
#include "core/number_format.h"
#include "core/utils_freq.h"
#include "core/utils_numbers.h"
#include "core/utils_waits.h"

namespace quorvel {

namespace {

const QString kNotValid = QStringLiteral("not valid");

// Only the first occurrence changes: "1,2,3" becomes "1.2,3".
void ReplaceFirst(QString& text, QChar from, QChar to) {
    const qsizetype i = text.indexOf(from);
    if (i >= 0) text[i] = to;
}

struct UnitLetter {
    QChar letter;
    double multiplier;
};
// The letters are tried in this order, not in text order. When a text holds several of them, K is
// looked at before M and M before G, wherever they stand.
const UnitLetter kUnitLetters[] = {{QLatin1Char('K'), 1e3}, {QLatin1Char('M'), 1e6}, {QLatin1Char('G'), 1e9}};

// One display unit: values with low < v (or low <= v) and v < high are shown divided by divisor.
struct Band {
    double low;
    bool lowInclusive;
    double high;
    double divisor;
    int decimals;
    const char* unit;
};

// Example from FormatFreqKhz: 1500 misses the first band (v < 1000 fails) and lands in the second,
// giving 1500 / 1e3 = 1.5 written with 3 decimals plus " MHz".
QString FormatInBands(double v, std::initializer_list<Band> bands) {
    for (const Band& b : bands) {
        const bool aboveLow = b.lowInclusive ? v >= b.low : v > b.low;
        if (aboveLow && v < b.high) return FormatFixed(v / b.divisor, b.decimals) + QLatin1String(b.unit);
    }
    return QString();
}

// Common start of the display family: "." becomes the process-wide separator, the first ","
// of the input is read as ".".
std::optional<double> ReadDisplayInput(const QString& text, QString& normalized) {
    // The separator is set before the parse and stays "." after return, also when the text does
    // not parse.
    SetDecimalSeparator(QLatin1Char('.'));
    normalized = text;
    ReplaceFirst(normalized, QLatin1Char(','), QLatin1Char('.'));
    return ParsePlainReal(normalized);
}

// FormatFreqKhzInt, FormatFreqKhz3 and FormatFreqKhz6 return this on parse failure. FormatFreqKhz
// and FormatFreqKhzOnly return the normalized input instead, and FormatFreqKhzRounded returns an
// empty text.
const QString kZeroKhz = QStringLiteral("0 kHz");

}  // namespace

QString FreqTextToHz(const QString& text) {
    QString t = text;
    ReplaceFirst(t, QLatin1Char(','), QLatin1Char('.'));
    // A plain number is taken as Hz already and comes back as typed, only with its first ","
    // turned into ".".
    if (ParsePlainReal(t)) return t;
    const QString upper = t.toUpper();
    for (const UnitLetter& u : kUnitLetters) {
        // The search runs on the upper-cased copy, so "k", "m" and "g" work too.
        const qsizetype pos = upper.indexOf(u.letter);
        if (pos < 0) continue;
        // Only the first letter present is tried; anything after it is ignored ("1.5kHz").
        const auto v = ParsePlainReal(QStringView(upper).left(pos));
        // A part before the letter that does not parse gives "not valid" at once; the other
        // letters are not tried.
        if (!v) return kNotValid;
        // The result has no decimals, with 10 significant digits for K and 12 for M and G.
        // Example: "1.5k" gives 1.5 × 1e3 = "1500".
        return FormatFixed(*v * u.multiplier, 0, u.letter == QLatin1Char('K') ? 10 : 12);
    }
    return kNotValid;
}

QString SuffixFreqTextToHz(const QString& text) {
    QString t = text;
    ReplaceFirst(t, QLatin1Char(','), QLatin1Char('.'));
    if (ParsePlainReal(t)) {
        // A plain number goes back to "," as its mark, so both paths hand out ",": "1,5" reads as
        // "1.5" and returns "1,5".
        ReplaceFirst(t, QLatin1Char('.'), QLatin1Char(','));
        return t;
    }
    const QString upper = t.toUpper();
    for (const UnitLetter& u : kUnitLetters) {
        const qsizetype pos = upper.indexOf(u.letter);
        if (pos < 0) continue;
        const auto v = ParsePlainReal(QStringView(upper).left(pos));
        const QStringView fraction = QStringView(upper).mid(pos + 1);
        double value = 0;
        if (fraction.isEmpty()) {
            if (!v) continue;
            value = *v * u.multiplier;
        } else {
            // The digits after the letter are scaled by their count, not their value. So "1M5"
            // gives 1e6 + 5 × 1e6 / 10 = 1500000, and "1M05" gives 1e6 + 5 × 1e6 / 100 = 1050000.
            const auto d = ParsePlainInt64(fraction);
            // A failed parse here moves on to the next letter instead of giving up.
            if (!v || !d) continue;
            value = *v * u.multiplier + static_cast<double>(*d) * u.multiplier /
                                            std::pow(10.0, static_cast<double>(fraction.size()));
        }
        QString out = FormatFixed(value, 0, 10);
        ReplaceFirst(out, QLatin1Char('.'), QLatin1Char(','));
        return out;
    }
    return kNotValid;
}

QString FreqTextToIntHz(const QString& text) {
    SetDecimalSeparator(QLatin1Char(','));  // left so for the conversions that follow
    // Every "." is removed as a thousands dot before parsing. Example: "1.234,5" becomes "1234,5",
    // which comes back from SuffixFreqTextToHz as "1234,5". It is read as 1234.5 with separator
    // "," and rounded to 1235.
    const QString hz = SuffixFreqTextToHz(RemoveDots(text));
    const auto v = ParseFormatReal(hz);
    // "not valid" from the suffix parser fails to parse here. Because the check uses the
    // magnitude, values beyond ±1e15 also give "?".
    if (!v || std::fabs(*v) > 1e15) return QStringLiteral("?");
    return QString::number(RoundHalfAway64(*v));
}

QString FormatFreqKhz(const QString& text) {
    QString t;
    const auto v = ReadDisplayInput(text, t);
    // When the text is not a number, the input comes back with only its first "," turned into ".".
    if (!v) return t;
    // Zero, negative values and values of 1e9 and above match no band and give an empty text.
    return FormatInBands(*v, {{0, false, 1000, 1, 0, " kHz"},
                              {1000, true, 1e6, 1e3, 3, " MHz"},
                              {1e6, true, 1e9, 1e6, 3, " GHz"}});
}

QString FormatFreqKhzOnly(const QString& text) {
    QString t;
    const auto v = ReadDisplayInput(text, t);
    if (!v) return t;
    // Only values with 0 < v < 3e7 are shown; any other number gives an empty text.
    return FormatInBands(*v, {{0, false, 3e7, 1, 0, " kHz"}});
}

QString FormatFreqKhzInt(const QString& text) {
    SetDecimalSeparator(QLatin1Char('.'));
    QString t = text;
    ReplaceFirst(t, QLatin1Char(','), QLatin1Char('.'));
    const auto v = ParsePlainInt(t);
    // Parse failure gives "0 kHz", but a parsed 0 falls through to FormatInBands and gives an
    // empty text.
    if (!v) return kZeroKhz;
    // Below 1000 the integer is written directly, with no decimals and no separator.
    if (*v > 0 && *v < 1000) return QString::number(*v) + QLatin1String(" kHz");
    return FormatInBands(*v, {{1000, true, 1e6, 1e3, 3, " MHz"}, {1e6, true, 1e8, 1e6, 6, " GHz"}});
}

QString FormatFreqKhz3(const QString& text) {
    QString t;
    const auto v = ReadDisplayInput(text, t);
    // Unlike FormatFreqKhz, parse failure gives "0 kHz", and the GHz band ends at 1e8.
    if (!v) return kZeroKhz;
    return FormatInBands(*v, {{0, false, 1000, 1, 3, " kHz"},
                              {1000, true, 1e6, 1e3, 3, " MHz"},
                              {1e6, true, 1e8, 1e6, 6, " GHz"}});
}

QString FormatFreqKhz6(const QString& text) {
    QString t;
    const auto v = ReadDisplayInput(text, t);
    if (!v) return kZeroKhz;
    return FormatInBands(*v, {{0, false, 1000, 1, 6, " kHz"},
                              {1000, true, 1e6, 1e3, 6, " MHz"},
                              {1e6, true, 1e8, 1e6, 6, " GHz"}});
}

QString FormatFreqKhzRounded(const QString& text, int flag) {
    Q_UNUSED(flag);
    QString t;
    auto v = ReadDisplayInput(text, t);
    if (!v) return QString();
    double khz = *v;
    // Only values of 100 and above are rounded to whole kHz. Example: 1234.5 becomes 1235, shown
    // as 1.235 with 3 decimals plus " MHz". Values below 100 keep their decimals.
    if (khz >= 100) khz = RoundHalfAway(khz);
    // Values of 0.002 and below match no band and give an empty text.
    return FormatInBands(khz, {{0.002, false, 1000, 1, 3, " kHz"},
                               {1000, true, 1e6, 1e3, 3, " MHz"},
                               {1e6, true, 1e8, 1e6, 6, " GHz"}});
}

}  // namespace quorvel
