#include "platform/ini/text_file.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

#include "platform/ini/ini_values.h"

namespace quorvel {

namespace {

QStringConverter::Encoding ConverterOf(TextEncoding utf16) {
    return utf16 == TextEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

// The bytes re-encoded, a piece at a time: a large file is never held whole as a QString. Both
// converters keep their state across the pieces (a character split between two).
QByteArray Transcode(QByteArrayView bytes, QStringDecoder& decode, QStringEncoder& encode,
                     qsizetype reserve) {
    constexpr qsizetype kPiece = qsizetype{1} << 20;
    QByteArray out;
    out.reserve(reserve);
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
        const QString text = decode(bytes.sliced(at, std::min(kPiece, bytes.size() - at)));
        out += encode(text);
    }
    return out;
}

// The first NUL character of UTF-16 text (a pair of zero bytes at an even offset), or -1.
qsizetype FirstNulUnit(QByteArrayView utf16) {
    const char* p = utf16.data();
    for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
        if (p[i] == 0 && p[i + 1] == 0) return i;
    return -1;
}

// Whether UTF-16 units in that byte order decode to text: printable characters, tabs and line
// ends, surrogates in pairs. A NUL is let through: FromUtf16 names where it is. Binary data of
// small 16-bit values (1 to 127) has the NUL high halves of ASCII, but its control characters
// tell it from text.
bool DecodesToText(QByteArrayView utf16, TextEncoding order) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf16.data());
    const bool little = order == TextEncoding::Utf16LE;
    bool highSurrogate = false;
    for (qsizetype i = 0; i + 1 < utf16.size(); i += 2) {
        const char16_t unit = little ? static_cast<char16_t>(p[i] | (p[i + 1] << 8))
                                     : static_cast<char16_t>((p[i] << 8) | p[i + 1]);
        if (highSurrogate) {
            if (!QChar::isLowSurrogate(unit)) return false;
            highSurrogate = false;
            continue;
        }
        if (QChar::isHighSurrogate(unit)) {
            highSurrogate = true;
            continue;
        }
        if (QChar::isLowSurrogate(unit)) return false;
        // Tab, line feed, vertical tab, form feed and carriage return are text; other C0 and C1
        // controls, DEL and the two noncharacters are not.
        if (unit != 0 && unit < 0x20 && (unit < 0x09 || unit > 0x0D)) return false;
        if (unit >= 0x7F && unit <= 0x9F) return false;
        if (unit == 0xFFFE || unit == 0xFFFF) return false;
    }
    return !highSurrogate;
}

// The byte order of text without a byte-order mark that plainly is UTF-16: an even number of
// bytes, at least every other pair an ASCII character, the NUL high halves of those in the
// same place of the pair, and the whole decoding to text (DecodesToText). Nothing for anything
// else.
std::optional<TextEncoding> UnmarkedUtf16(QByteArrayView bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0) return std::nullopt;
    qsizetype lowFirst = 0, highFirst = 0;  // ASCII characters in little and in big endian
    const char* p = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const bool first = p[i] != 0, second = p[i + 1] != 0;
        if (first && !second && static_cast<unsigned char>(p[i]) < 0x80) ++lowFirst;
        if (!first && second && static_cast<unsigned char>(p[i + 1]) < 0x80) ++highFirst;
    }
    const qsizetype pairs = bytes.size() / 2;
    std::optional<TextEncoding> order;
    if (lowFirst * 2 >= pairs && lowFirst > highFirst) order = TextEncoding::Utf16LE;
    if (highFirst * 2 >= pairs && highFirst > lowFirst) order = TextEncoding::Utf16BE;
    if (order && !DecodesToText(bytes, *order)) return std::nullopt;
    return order;
}

TextBytes NoText(qsizetype nulAt) {
    TextBytes text;
    text.isText = false;
    text.nulAt = nulAt;
    return text;
}

// UTF-16 text (after its mark, `skipped` bytes) as UTF-8, or no text for a NUL character.
TextBytes FromUtf16(QByteArrayView utf16, TextEncoding order, qsizetype skipped) {
    if (const qsizetype nul = FirstNulUnit(utf16); nul >= 0) return NoText(skipped + nul);
    TextBytes text;
    text.encoding = order;
    text.byteOrderMark = skipped > 0;
    // A lone surrogate (or a last odd byte) reads as U+FFFD.
    QStringDecoder decode(ConverterOf(order), QStringConverter::Flag::ConvertInitialBom);
    QStringEncoder encode(QStringConverter::Utf8);
    text.bytes = Transcode(utf16, decode, encode, utf16.size() / 2);
    return text;
}

}  // namespace

TextBytes DecodeTextFile(QByteArray fileBytes) {
    const QByteArrayView view(fileBytes);
    if (view.startsWith("\xFF\xFE")) return FromUtf16(view.sliced(2), TextEncoding::Utf16LE, 2);
    if (view.startsWith("\xFE\xFF")) return FromUtf16(view.sliced(2), TextEncoding::Utf16BE, 2);
    // An empty array may have no data at all, which memchr must not be given.
    const void* nul =
        view.isEmpty() ? nullptr : std::memchr(view.data(), 0, static_cast<std::size_t>(view.size()));
    if (nul) {
        if (const std::optional<TextEncoding> order = UnmarkedUtf16(view)) return FromUtf16(view, *order, 0);
        return NoText(static_cast<const char*>(nul) - view.data());
    }
    TextBytes text;
    if (view.startsWith("\xEF\xBB\xBF")) {
        fileBytes.remove(0, 3);
        text.byteOrderMark = true;
    }
    // Not UTF-8 as a whole: each line is read on its own (DecodeTextLine), so a file written in
    // UTF-8 that got one line in the code page keeps its other lines as they are.
    if (!QByteArrayView(fileBytes).isValidUtf8()) text.encoding = TextEncoding::Windows1252;
    text.bytes = std::move(fileBytes);
    return text;
}

QByteArray EncodeTextFile(QByteArrayView text, TextEncoding encoding, bool byteOrderMark) {
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE) return text.toByteArray();
    const auto encoded = [&](bool mark) {
        QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        QStringEncoder encode(ConverterOf(encoding),
                              mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return Transcode(text, decode, encode, 2 * text.size() + 2);
    };
    QByteArray bytes = encoded(byteOrderMark);
    // Without its mark only while that still plainly reads as UTF-16 in this order (a rewrite
    // may have taken the ASCII that told it): the program never writes a file it would misread.
    if (!byteOrderMark && !text.isEmpty() && UnmarkedUtf16(bytes) != encoding) bytes = encoded(true);
    return bytes;
}

QString NulCharacterText(qsizetype nulAt) {
    return QStringLiteral("a NUL character at byte offset %1").arg(nulAt);
}

QString NotTextReason(qsizetype nulAt) {
    return QStringLiteral("not text in UTF-8, Windows-1252 or UTF-16: ") + NulCharacterText(nulAt);
}

QString DecodeTextLine(QByteArrayView line, bool* windows1252) {
    if (line.isValidUtf8()) {
        if (windows1252) *windows1252 = false;
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return utf8.decode(line);
    }
    return ini::DecodeLine(line, windows1252);
}

QStringList DecodeTextLines(const TextBytes& text) {
    QStringList lines;
    const QByteArrayView bytes(text.bytes);
    ForEachTextLine(bytes, [&](qsizetype offset, qsizetype size) {
        lines << DecodeTextLine(bytes.sliced(offset, size));
    });
    return lines;
}

TextFileRead ReadTextFile(const QString& path, qint64 maxBytes) {
    FileBytes file = ReadRegularFile(path, maxBytes);
    TextFileRead read;
    read.status = file.status;
    read.error = file.error;
    if (file.status != FileReadStatus::Read) return read;
    read.text = DecodeTextFile(std::move(file.bytes));
    if (!read.text.isText) {
        read.status = FileReadStatus::Failed;
        read.error = NotTextReason(read.text.nulAt);
    }
    return read;
}

QString TextFileRefusal(const QString& path, qint64 maxBytes) {
    const FileBytes probe = ProbeRegularFile(path, maxBytes);
    if (probe.status != FileReadStatus::Read) return probe.error;
    return ReadTextFile(path, maxBytes).error;
}

}  // namespace quorvel
