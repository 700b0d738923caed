/*
 * Converts profile values between text and numbers, and single lines between bytes and text.
 * ParseInteger and ParseFloat accept only ASCII digits (IsDigit, HexDigit) and report failure
 * instead of guessing, so callers fall back to their defaults. FormatFloat writes the form
 * ParseFloat reads back with the same separator. DecodeLine and EncodeWindows1252 share
 * kCp1252High, so a line read in the code page can be written back to the same bytes.
 */
#include "platform/ini/ini_values.h"

#include <QStringDecoder>

#include <cmath>
#include <cstdint>
#include <limits>

namespace quorvel::ini {

namespace {

// The digit's value, or -1 for anything else, which ParseInteger rejects.
int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Only ASCII 0-9 count; digits from other scripts make the parse fail.
bool IsDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Code points of 0x80..0x9F in Windows-1252; the five unassigned bytes map to themselves,
// as the Windows conversion does. Everything else equals Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// The sign comes before the prefix: "-$10" gives -16, while "$-10" fails on the "-".
bool ParseInteger(QStringView text, int* out) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == u'$') {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Nothing left after the sign and prefix ("", "-", "$", "0x") is no number.
    if (i >= text.size()) return false;

    std::uint64_t magnitude = 0;
    if (hex) {
        // Leading zeros are skipped first, so "0x000000001" (nine digits) still parses as 1.
        if (text.size() - i > 8) {
            // Leading zeros do not count against the eight digits.
            while (text.size() - i > 8 && text[i] == u'0') ++i;
            if (text.size() - i > 8) return false;
        }
        for (; i < text.size(); ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0) return false;
            magnitude = magnitude * 16 + static_cast<unsigned>(d);
        }
        // At most eight hex digits fit 32 bits; negation is two's complement there: "$FFFFFFFF" is
        // -1, and "-$FFFFFFFF" is 1.
        auto bits = static_cast<std::uint32_t>(magnitude);
        if (negative) bits = ~bits + 1u;
        *out = static_cast<std::int32_t>(bits);
        return true;
    }
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
        magnitude = magnitude * 10 + (text[i].unicode() - '0');
        // Checked after each digit, so the 64-bit magnitude never overflows; 2147483648 passes
        // here only to be taken for "-" below.
        if (magnitude > 2147483648ull) return false;
    }
    if (!negative && magnitude > 2147483647ull) return false;
    *out = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

bool ParseFloat(QStringView text, QChar decimalSeparator, double* out) {
    QString normal;
    normal.reserve(text.size());
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) normal += text[i++];
    int mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        normal += text[i++];
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == decimalSeparator) {
        normal += u'.';
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            normal += text[i++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        normal += u'e';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) normal += text[i++];
        int exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            normal += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    if (i != text.size()) return false;
    bool ok = false;
    const double v = normal.toDouble(&ok);
    // An exponent beyond double range ("1e400") gives infinity and is refused.
    if (!ok || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

QString FormatFloat(double value, QChar decimalSeparator) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // %.15g picks fixed or scientific at the same limits; only the exponent is spelled differently.
    QString s = QString::number(value, 'g', 15);
    // QString gives "1e+20" and "1.5e-06"; the exponent read as an int is written bare: "1E20",
    // "1.5E-6".
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        QString mantissa = s.left(e);
        const int exponent = s.mid(e + 1).toInt();
        s = mantissa + u'E' + QString::number(exponent);
    }
    if (decimalSeparator != u'.') s.replace(u'.', decimalSeparator);
    return s;
}

// Stateless, so a line's result never depends on bytes of an earlier one.
QString DecodeLine(QByteArrayView view, bool* windows1252) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    if (windows1252) *windows1252 = utf8.hasError();
    if (!utf8.hasError()) return text;

    text.clear();
    text.reserve(view.size());
    for (const char c : view) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0x80-0x9F come from the table; every other byte is its Latin-1 code point (0xE9
        // becomes U+00E9).
        text += QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QByteArray EncodeWindows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += static_cast<char>(u);
            continue;
        }
        char byte = '?';
        // A linear search over 32 entries; the five unassigned bytes map to themselves, so they
        // round-trip too.
        for (int i = 0; i < 32; ++i) {
            if (kCp1252High[i] == u) {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        bytes += byte;
    }
    return bytes;
}

}  // namespace quorvel::ini
