#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace quorvel {

namespace {

// value = 0.d1d2d3... x 10^exponent; digits carry no trailing zeros; no digits mean zero.
constexpr int kMaxDigits = 17;  // what a double holds
constexpr int kMaxPrecision = 18;

struct Decimal {
    char digits[kMaxDigits + 2] = {};  // a rounding carry may add one
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

// The value rounded, halves away from zero, to at most `precision` significant digits and at most
// `decimals` digits after the decimal point. Works in place on the stack: the peak lists format
// several numbers per peak, hundreds of thousands of peaks at a time.
Decimal ToDecimal(double value, int precision, int decimals) {
    Decimal d;
    if (value == 0.0) return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific,
                                   kMaxDigits - 1);
    *res.ptr = '\0';  // "d.dddddddddddddddde+XX"
    const char* ePos = std::find(buf, res.ptr, 'e');
    char digits[kMaxDigits + 2];
    int count = 0;
    digits[count++] = buf[0];
    for (const char* p = buf + 2; p < ePos; ++p) digits[count++] = *p;
    int exponent = std::atoi(ePos + 1) + 1;

    long keep = std::min<long>(precision, static_cast<long>(exponent) + decimals);
    if (keep < 0) return d;  // far below the last kept decimal: zero
    if (keep < count) {
        const bool up = digits[keep] >= '5';
        count = static_cast<int>(keep);
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[i];
            } else {
                std::memmove(digits + 1, digits, static_cast<std::size_t>(count));
                digits[0] = '1';
                ++count;
                ++exponent;
            }
        }
    }
    while (count > 0 && digits[count - 1] == '0') --count;
    if (count == 0) return d;
    std::memcpy(d.digits, digits, static_cast<std::size_t>(count));
    d.count = count;
    d.exponent = exponent;
    d.negative = value < 0;
    return d;
}

QString SpecialText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString ExponentText(const Decimal& d, QChar separator) {
    QString out;
    if (d.negative) out += QLatin1Char('-');
    out += QLatin1Char(d.digits[0]);
    if (d.count > 1) {
        out += separator;
        out += QString::fromLatin1(d.digits + 1, d.count - 1);
    }
    out += QLatin1Char('E');
    out += QString::number(d.exponent - 1);
    return out;
}

// The digit at position `pos` of 0.d1d2d3... (0 is d1); zeros beyond the kept digits.
char DigitAt(const Decimal& d, int pos) {
    return (pos >= 0 && pos < d.count) ? d.digits[pos] : '0';
}

QString FixedText(const Decimal& d, int decimals, QChar separator) {
    const int integerDigits = d.exponent <= 0 ? 1 : d.exponent;
    QString out((d.negative ? 1 : 0) + integerDigits + (decimals > 0 ? 1 + decimals : 0), Qt::Uninitialized);
    QChar* p = out.data();
    if (d.negative) *p++ = QLatin1Char('-');
    if (d.exponent <= 0) {
        *p++ = QLatin1Char('0');
    } else {
        for (int i = 0; i < d.exponent; ++i) *p++ = QLatin1Char(DigitAt(d, i));
    }
    if (decimals > 0) {
        *p++ = separator;
        for (int i = 0; i < decimals; ++i) *p++ = QLatin1Char(DigitAt(d, d.exponent + i));
    }
    return out;
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// The power of ten of a decimal text's leading digit ("123e4" -> 6, "0.05" -> -2), or nothing for
// a mantissa of zeros. Used only to tell an overflow from an underflow.
std::optional<long> LeadingPowerOfTen(const std::string& text) {
    long exponent = 0;
    const auto e = text.find('e');
    if (e != std::string::npos) {
        const std::string tail = text.substr(e + 1);
        // Exponent digits beyond what a long holds are far outside any double either way.
        exponent = tail.size() > 12 ? (tail[0] == '-' ? -1000000000L : 1000000000L) : std::atol(tail.c_str());
    }
    const std::string mantissa = text.substr(0, e);
    const auto point = mantissa.find('.');
    const std::string intPart = mantissa.substr(0, point);
    const std::string fracPart = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
    long position = 0;
    for (char c : intPart)
        if (c >= '0' && c <= '9') ++position;
    for (char c : intPart) {
        if (c >= '1' && c <= '9') return exponent + position - 1;
        if (c == '0') --position;
    }
    for (size_t i = 0; i < fracPart.size(); ++i)
        if (fracPart[i] != '0') return exponent - static_cast<long>(i) - 1;
    return std::nullopt;
}

// The grammar of ParseReal as a plain text for from_chars, or nothing when the text breaks it.
std::optional<std::string> RealGrammar(QStringView text, QChar separator, bool trailingBlanks);

std::optional<double> ParseReal(QStringView text, QChar separator, bool trailingBlanks) {
    const std::optional<std::string> buf = RealGrammar(text, separator, trailingBlanks);
    if (!buf) return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(buf->data(), buf->data() + buf->size(), value);
    if (res.ec != std::errc() || res.ptr != buf->data() + buf->size()) return std::nullopt;
    return value;
}

std::optional<std::string> RealGrammar(QStringView text, QChar separator, bool trailingBlanks) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    std::string buf;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-')) buf += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < n && IsDigit(text[i])) {
        buf += static_cast<char>(text[i].unicode());
        ++mantissaDigits;
        ++i;
    }
    if (i < n && text[i] == separator) {
        buf += '.';
        ++i;
        while (i < n && IsDigit(text[i])) {
            buf += static_cast<char>(text[i].unicode());
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        buf += 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            if (text[i] == QLatin1Char('-')) buf += '-';
            ++i;
        }
        int exponentDigits = 0;
        while (i < n && IsDigit(text[i])) {
            buf += static_cast<char>(text[i].unicode());
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0) return std::nullopt;
    }
    if (trailingBlanks) {
        while (i < n && text[i] == QLatin1Char(' ')) ++i;
    }
    if (i != n) return std::nullopt;
    return buf;
}

// FormatFixed for a value far from a tie between two results at `decimals` (0..4) and small enough
// that the significant digits do not limit it: then any rounding on the way (to 17 digits first)
// ends where rounding value x 10^decimals to the nearest whole number does. Nothing for any other
// value. The peak lists format five numbers per peak, at times for every point of a trace.
std::optional<QString> FixedWithoutTie(double value, int decimals, int precision, QChar separator) {
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000};
    if (decimals > 4 || precision < 15) return std::nullopt;
    const double scaled = std::fabs(value) * kScale[decimals];
    if (!(scaled < 1e13)) return std::nullopt;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // The product's own rounding and the 17-digit step move it far less than this.
    if (std::fabs(fraction - 0.5) <= scaled * 1e-14 + 1e-9) return std::nullopt;
    const auto n = static_cast<unsigned long long>(whole) + (fraction > 0.5 ? 1 : 0);
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, n);
    int count = static_cast<int>(res.ptr - digits);
    const bool negative = value < 0 && n != 0;
    const int integerDigits = std::max(1, count - decimals);
    QString out((negative ? 1 : 0) + integerDigits + (decimals > 0 ? 1 + decimals : 0), Qt::Uninitialized);
    QChar* p = out.data();
    if (negative) *p++ = QLatin1Char('-');
    // The digits right-aligned on the decimal point, zeros before them.
    const int lead = integerDigits + decimals - count;
    for (int i = 0; i < integerDigits + decimals; ++i) {
        if (i == integerDigits) *p++ = separator;
        *p++ = QLatin1Char(i < lead ? '0' : digits[i - lead]);
    }
    return out;
}

}  // namespace

QString FormatFixed(double value, int decimals, int precision, QChar separator) {
    if (!std::isfinite(value)) return SpecialText(value);
    decimals = std::clamp(decimals, 0, kMaxPrecision);
    precision = std::clamp(precision, 1, kMaxPrecision);
    if (auto text = FixedWithoutTie(value, decimals, precision, separator)) return *std::move(text);
    const Decimal d = ToDecimal(value, precision, decimals);
    if (d.exponent > precision) return ExponentText(d, separator);
    return FixedText(d, decimals, separator);
}

QString FormatGeneral(double value, int precision, QChar separator) {
    if (!std::isfinite(value)) return SpecialText(value);
    precision = std::clamp(precision, 1, kMaxPrecision);
    const Decimal d = ToDecimal(value, precision, std::numeric_limits<int>::max() / 2);
    if (d.count == 0) return QStringLiteral("0");
    if (d.exponent > precision || d.exponent < -3) return ExponentText(d, separator);
    const int decimals = std::max(0, d.count - d.exponent);
    return FixedText(d, decimals, separator);
}

QString FormatUpToDecimals(double value, int decimals, QChar separator) {
    if (!std::isfinite(value)) return SpecialText(value);
    constexpr int kPrecision = 15;
    decimals = std::clamp(decimals, 0, kMaxPrecision);
    const Decimal d = ToDecimal(value, kPrecision, decimals);
    if (d.count == 0) return QStringLiteral("0");
    if (d.exponent > kPrecision) return ExponentText(d, separator);
    // The digits kept carry no trailing zeros: those past the integer part are the decimals.
    return FixedText(d, std::max(0, d.count - d.exponent), separator);
}

QString FormatExponent(double value, int digits, QChar separator) {
    if (!std::isfinite(value)) return SpecialText(value);
    digits = std::clamp(digits, 1, kMaxPrecision);
    Decimal d = ToDecimal(value, digits, std::numeric_limits<int>::max() / 2);
    if (d.count == 0) d.exponent = 1;  // zero: "0.000E+0"
    QString out;
    if (d.negative) out += QLatin1Char('-');
    out += QLatin1Char(DigitAt(d, 0));
    if (digits > 1) {
        out += separator;
        for (int i = 1; i < digits; ++i) out += QLatin1Char(DigitAt(d, i));
    }
    const int exponent = d.exponent - 1;
    out += QLatin1Char('E');
    out += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
    out += QString::number(std::abs(exponent));
    return out;
}

QString FormatEngineering(int digits, double value, QChar separator) {
    if (!std::isfinite(value)) return SpecialText(value);
    int q = value == 0.0 ? 0 : static_cast<int>(std::trunc(std::log10(std::fabs(value)))) + 1;
    // Two counts above each multiple of three go down to it; -1 and -2 go down to -3.
    if (q >= 1 && q <= 14 && q % 3 != 0) q -= q % 3;
    if (q <= -1 && q >= -14 && (-q) % 3 != 0) q -= 3 - (-q) % 3;
    const double mantissa = value / std::pow(10.0, q);
    QString out = FormatFixed(mantissa, digits, 4, separator);
    if (q != 0) out += QLatin1Char('E') + QString::number(q);
    return out;
}

StrictReal ParseStrictReal(QStringView text) {
    const std::optional<std::string> buf = RealGrammar(text, QLatin1Char('.'), true);
    if (!buf) return {};
    double value = 0;
    const auto res = std::from_chars(buf->data(), buf->data() + buf->size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        const std::optional<long> power = LeadingPowerOfTen(*buf);
        if (power && *power > 0) return {RealRead::OutOfRange, 0};
        return {RealRead::Ok, 0.0};
    }
    if (res.ec != std::errc() || res.ptr != buf->data() + buf->size()) return {};
    return {RealRead::Ok, value};
}

std::optional<qint64> ParsePlainInt64(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    }
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    quint64 magnitude = 0;
    int count = 0;
    for (; i < n; ++i, ++count) {
        const int digit = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i].unicode() - '0' : -1);
        if (digit < 0) return std::nullopt;
        if (magnitude > (limit - static_cast<quint64>(digit)) / static_cast<quint64>(base))
            return std::nullopt;
        magnitude = magnitude * static_cast<quint64>(base) + static_cast<quint64>(digit);
    }
    if (count == 0) return std::nullopt;
    if (negative)
        return magnitude == (quint64(1) << 63) ? std::numeric_limits<qint64>::min()
                                               : -static_cast<qint64>(magnitude);
    return static_cast<qint64>(magnitude);
}

std::optional<int> ParsePlainInt(QStringView text) {
    const auto v = ParsePlainInt64(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<double> ParsePlainReal(QStringView text) {
    return ParseReal(text, QLatin1Char('.'), false);
}

std::optional<double> ParseFormatReal(QStringView text, QChar separator) {
    return ParseReal(text, separator, true);
}

}  // namespace quorvel
