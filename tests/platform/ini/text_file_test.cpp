// The one reading of whole text files: which forms are text, what they decode to, where their
// lines end, and the form a text is written back in.

#include "platform/ini/text_file.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>

#include "qstring_printer.h"

namespace quorvel {
namespace {

QByteArray Encoded(QStringConverter::Encoding encoding, const QString& text, bool mark) {
    QStringEncoder encode(encoding,
                          mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encode(text);
}

QByteArray Utf16LE(const QString& text, bool mark = false) {
    return Encoded(QStringConverter::Utf16LE, text, mark);
}
QByteArray Utf16BE(const QString& text, bool mark = false) {
    return Encoded(QStringConverter::Utf16BE, text, mark);
}
// Every 16-bit value from first to last in turn, in one byte order.
QByteArray Words(int first, int last, bool bigEndian) {
    QByteArray bytes;
    for (int value = first; value <= last; ++value) {
        const char low = static_cast<char>(value & 0xFF), high = static_cast<char>(value >> 8);
        bytes += bigEndian ? QByteArray(1, high) + low : QByteArray(1, low) + high;
    }
    return bytes;
}
QByteArray Utf32LE(const QString& text, bool mark) {
    return Encoded(QStringConverter::Utf32LE, text, mark);
}
QByteArray Utf32BE(const QString& text, bool mark) {
    return Encoded(QStringConverter::Utf32BE, text, mark);
}

const QString kSettings = QString::fromUtf8("; Pr\u00FCfstand\r\n[Option]\r\nUnit=dB\u00B5V\r\n");
const QStringList kSettingsLines{QString::fromUtf8("; Pr\u00FCfstand"), "[Option]",
                                 QString::fromUtf8("Unit=dB\u00B5V")};

struct TextCase {
    const char* name;
    QByteArray bytes;
    bool isText;
    qsizetype nulAt;  // when no text
    TextEncoding encoding;
    bool mark;
    QStringList lines;
};

const TextCase kTextCases[] = {
    {"UTF-8", kSettings.toUtf8(), true, -1, TextEncoding::Utf8, false, kSettingsLines},
    {"UTF-8 with its mark", "\xEF\xBB\xBF" + kSettings.toUtf8(), true, -1, TextEncoding::Utf8, true,
     kSettingsLines},
    {"Windows-1252",
     "; Pr\xFC"
     "fstand\r\n[Option]\r\nUnit=dB\xB5V\r\n",
     true, -1, TextEncoding::Windows1252, false, kSettingsLines},
    {"UTF-8 with one line in Windows-1252",
     "; Pr\xFC"
     "fstand\r\n[Option]\r\nUnit=dB\xC2\xB5V\r\n",
     true, -1, TextEncoding::Windows1252, false, kSettingsLines},
    {"UTF-16 LE with its mark", Utf16LE(kSettings, true), true, -1, TextEncoding::Utf16LE, true,
     kSettingsLines},
    {"UTF-16 BE with its mark", Utf16BE(kSettings, true), true, -1, TextEncoding::Utf16BE, true,
     kSettingsLines},
    {"UTF-16 LE without a mark", Utf16LE(kSettings), true, -1, TextEncoding::Utf16LE, false, kSettingsLines},
    {"UTF-16 BE without a mark", Utf16BE(kSettings), true, -1, TextEncoding::Utf16BE, false, kSettingsLines},
    {"UTF-16 LE without a mark, a Chinese value",
     Utf16LE(QString::fromUtf8("k=\u6D4B\u8BD5\u6587\u4EF6\r\n")),
     true,
     -1,
     TextEncoding::Utf16LE,
     false,
     {QString::fromUtf8("k=\u6D4B\u8BD5\u6587\u4EF6")}},
    {"UTF-32 LE with its mark", Utf32LE(kSettings, true), false, 2, TextEncoding::Utf8, false, {}},
    {"UTF-32 BE with its mark", Utf32BE(kSettings, true), false, 0, TextEncoding::Utf8, false, {}},
    // Not even every other pair an ASCII character: the first NUL byte says so.
    {"UTF-32 LE without a mark", Utf32LE(kSettings, false), false, 1, TextEncoding::Utf8, false, {}},
    {"UTF-32 BE without a mark", Utf32BE(kSettings, false), false, 0, TextEncoding::Utf8, false, {}},
    {"a stray NUL in UTF-8",
     QByteArray("[Option]\r\nBeep=1\0\r\n", 19),
     false,
     16,
     TextEncoding::Utf8,
     false,
     {}},
    {"a stray NUL after a UTF-8 mark",
     QByteArray("\xEF\xBB\xBF[S]\0\r\n", 9),
     false,
     6,
     TextEncoding::Utf8,
     false,
     {}},
    {"a NUL character in UTF-16 with its mark",
     Utf16LE(QString("a") + QChar(0) + "b", true),
     false,
     4,
     TextEncoding::Utf8,
     false,
     {}},
    // Binary data of 16-bit values 1 to 127: the NUL high halves of ASCII, but control characters.
    {"16-bit values 1 to 127, little endian", Words(1, 127, false), false, 1, TextEncoding::Utf8, false, {}},
    {"16-bit values 1 to 127, big endian", Words(1, 127, true), false, 0, TextEncoding::Utf8, false, {}},
    {"UTF-16 without a mark holding a control character",
     Utf16LE("[S]\r\nK=\x01\r\n"),
     false,
     1,
     TextEncoding::Utf8,
     false,
     {}},
    {"UTF-16 without a mark, tabs and a form feed",
     Utf16LE("[S]\tx\r\n\fK=1\r\n"),
     true,
     -1,
     TextEncoding::Utf16LE,
     false,
     {"[S]\tx", "\fK=1"}},
    {"a NUL in an odd number of bytes", QByteArray("a\0b", 3), false, 1, TextEncoding::Utf8, false, {}},
    {"lone CRs", "[S]\rA=1\rB=2\r", true, -1, TextEncoding::Utf8, false, {"[S]", "A=1", "B=2"}},
    {"lone CRs in UTF-16 without a mark",
     Utf16LE("[S]\rA=1\rB=2"),
     true,
     -1,
     TextEncoding::Utf16LE,
     false,
     {"[S]", "A=1", "B=2"}},
    {"every line end", "a\r\nb\nc\rd", true, -1, TextEncoding::Utf8, false, {"a", "b", "c", "d"}},
    {"empty lines", "a\n\nb\r\r\n\r", true, -1, TextEncoding::Utf8, false, {"a", "", "b", "", ""}},
    {"nothing", "", true, -1, TextEncoding::Utf8, false, {}},
};

class DecodeTextFileTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecodeTextFileTest, TellsTheFormAndTheLines) {
    const TextCase& c = GetParam();
    const TextBytes text = DecodeTextFile(c.bytes);
    EXPECT_EQ(text.isText, c.isText);
    if (!c.isText) {
        EXPECT_EQ(text.nulAt, c.nulAt);
        EXPECT_TRUE(text.bytes.isEmpty());
        return;
    }
    EXPECT_EQ(text.encoding, c.encoding);
    EXPECT_EQ(text.byteOrderMark, c.mark);
    EXPECT_EQ(DecodeTextLines(text), c.lines);
    // Written back in its form, UTF-16 text is the file again; other text is its bytes.
    const QByteArray back = EncodeTextFile(text.bytes, text.encoding, text.byteOrderMark);
    if (text.IsUtf16())
        EXPECT_EQ(back, c.bytes);
    else
        EXPECT_EQ(back, text.bytes);
}

INSTANTIATE_TEST_SUITE_P(Forms, DecodeTextFileTest, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Only what plainly is UTF-16 is read as UTF-16 without its mark: text whose NULs fall elsewhere
// than in the high halves of ASCII characters stays no text.
TEST(DecodeTextFile, NulsThatAreNoHighHalvesOfAsciiAreNoUtf16) {
    for (const QByteArray& bytes : {QByteArray("ab\0\0cd\0\0", 8),           // NUL characters
                                    QByteArray("abcdefgh\0i", 10),           // one NUL among letters
                                    QByteArray("\0a\0b\x01\0c\0", 8),        // both halves in turn
                                    QByteArray("\xE4\0\xF6\0\xFC\0ab", 8)})  // Latin-1 pairs, no ASCII
        EXPECT_FALSE(DecodeTextFile(bytes).isText) << bytes.toHex().toStdString();
}

// Text that would no longer plainly read as UTF-16 without its mark (a rewrite left no ASCII in
// it) is written with the mark: what the program writes, it reads back.
TEST(EncodeTextFile, UnmarkedUtf16GetsItsMarkWhereItWouldNotReadBack) {
    const QString chinese = QString::fromUtf8("\u6D4B\u8BD5\u6587\u4EF6");
    const QByteArray written = EncodeTextFile(chinese.toUtf8(), TextEncoding::Utf16BE, false);
    EXPECT_EQ(written, Utf16BE(chinese, true));
    const TextBytes back = DecodeTextFile(written);
    EXPECT_EQ(back.encoding, TextEncoding::Utf16BE);
    EXPECT_EQ(DecodeTextLines(back), QStringList{chinese});
    EXPECT_EQ(EncodeTextFile("k=1", TextEncoding::Utf16LE, false), Utf16LE("k=1"));
}

TEST(DecodeTextFile, TheRefusalNamesTheNul) {
    EXPECT_EQ(NotTextReason(57),
              "not text in UTF-8, Windows-1252 or UTF-16: a NUL character at byte offset 57");
    EXPECT_EQ(NulCharacterText(0), "a NUL character at byte offset 0");
}

// Line ends found in a file of lone CRs with one LF at its end: each line is found once.
TEST(ForEachTextLine, ManyLoneCrsAreSplitInOnePass) {
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i) bytes += "k=1\r";
    bytes += "last\n";
    int lines = 0;
    qsizetype lastOffset = -1, lastSize = -1;
    ForEachTextLine(bytes, [&](qsizetype offset, qsizetype size) {
        ++lines;
        lastOffset = offset;
        lastSize = size;
    });
    EXPECT_EQ(lines, 200001);
    EXPECT_EQ(bytes.mid(lastOffset, lastSize), "last");
}

TEST(ReadTextFile, AFileThatIsNoTextIsAFailedRead) {
    QTemporaryDir dir;
    const QString text = dir.filePath("text.ini"), nul = dir.filePath("nul.ini"),
                  none = dir.filePath("none.ini");
    for (const auto& [path, bytes] :
         {std::pair{text, Utf16LE("[S]\r\nk=1\r\n")}, std::pair{nul, QByteArray("[S]\r\nk\0=1\r\n", 11)}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const TextFileRead read = ReadTextFile(text);
    EXPECT_EQ(read.status, FileReadStatus::Read);
    EXPECT_EQ(read.text.bytes, "[S]\r\nk=1\r\n");
    EXPECT_EQ(TextFileRefusal(text), "");

    const TextFileRead refused = ReadTextFile(nul);
    EXPECT_EQ(refused.status, FileReadStatus::Failed);
    EXPECT_FALSE(refused.text.isText);
    EXPECT_EQ(refused.error, NotTextReason(6));
    EXPECT_EQ(TextFileRefusal(nul), NotTextReason(6));
    EXPECT_EQ(TextFileRefusal(nul, 4), "larger than 0 MB");  // the probe's reason comes first

    EXPECT_EQ(ReadTextFile(none).status, FileReadStatus::Missing);
    EXPECT_EQ(TextFileRefusal(none), "");
}

}  // namespace
}  // namespace quorvel
