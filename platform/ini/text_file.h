#pragma once

// What a text file's bytes say, in one place: every reader of a whole text file (the INI files,
// both CSV imports, "p2src.cfg", the translation table) takes its text from here, so all of them
// read the same forms the same way, as the Windows readers the files come from do:
// - UTF-8, with or without its byte-order mark;
// - UTF-16 with its byte-order mark, either order (what Windows editors save as "Unicode" and
//   "Unicode big endian"), and what plainly is UTF-16 without one: NUL bytes that are the high
//   halves of ASCII characters, in the same place of at least every other pair of bytes, and the
//   whole decoding to text (printable characters, tabs and line ends: binary data of small
//   16-bit values has those NULs too, but control characters between them);
// - else, line by line, UTF-8 where a line is valid UTF-8 and Windows-1252 where it is not (a file
//   written on Windows in the code page);
// - CR LF, LF and a lone CR each end a line; a line end at the very end opens no further line.
// Text that still holds a NUL character (UTF-32, a binary file, a stray NUL typed or copied into
// a file) is no text: its reader refuses it aloud, and nothing writes over it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstring>

#include "platform/ini/file_read.h"

namespace quorvel {

// The byte encoding a file's text was decoded from.
enum class TextEncoding { Utf8, Windows1252, Utf16LE, Utf16BE };

// A file's bytes as text.
struct TextBytes {
    // False: no text; nulAt is the byte offset (from the file's start) of the NUL that says so.
    bool isText = true;
    qsizetype nulAt = -1;
    // The text as UTF-8 without a byte-order mark, its line ends as in the file. A line that is no
    // valid UTF-8 keeps its own bytes (Windows-1252; DecodeTextLine reads it so). Empty when
    // !isText.
    QByteArray bytes;
    // Utf8; Windows1252 when a line is no valid UTF-8; Utf16LE or Utf16BE.
    TextEncoding encoding = TextEncoding::Utf8;
    // The file started with a byte-order mark (UTF-8's or UTF-16's).
    bool byteOrderMark = false;

    bool IsUtf16() const { return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE; }
};

// The text of a whole file's bytes.
TextBytes DecodeTextFile(QByteArray fileBytes);

// Text (UTF-8 bytes as TextBytes::bytes holds them) in the form a file was read in, for writing it
// back so: UTF-16 in its byte order, with its byte-order mark when it had one (and where the text
// without it would no longer plainly read as UTF-16 in that order); any other form as the bytes
// are.
QByteArray EncodeTextFile(QByteArrayView text, TextEncoding encoding, bool byteOrderMark);

// Why bytes that are no text are refused, for the reader's line or box:
// "a NUL character at byte offset 57".
QString NulCharacterText(qsizetype nulAt);
// The same with what would have been read: "not text in UTF-8, Windows-1252 or UTF-16: a NUL
// character at byte offset 57".
QString NotTextReason(qsizetype nulAt);

// One line's bytes (no line end): UTF-8 when they are valid UTF-8, else Windows-1252.
// windows1252, when given, tells which. A byte-order mark inside the text is a character.
QString DecodeTextLine(QByteArrayView line, bool* windows1252 = nullptr);

// Calls f(offset, size) for every line of the text, its bytes without the line end: CR LF, LF and
// a lone CR each end a line, and a line end at the very end opens no further line.
template <class F>
void ForEachTextLine(QByteArrayView text, F&& f) {
    const char* data = text.data();
    const qsizetype end = text.size();
    qsizetype start = 0;
    qsizetype lf = -1;  // the next LF at or after start (end: none); looked up again once passed
    while (start < end) {
        if (lf < start) {
            const void* found = std::memchr(data + start, '\n', static_cast<std::size_t>(end - start));
            lf = found ? static_cast<const char*>(found) - data : end;
        }
        qsizetype stop = lf;
        qsizetype next = lf + 1;
        if (const void* cr = std::memchr(data + start, '\r', static_cast<std::size_t>(lf - start))) {
            stop = static_cast<const char*>(cr) - data;
            next = stop + 1 == lf ? lf + 1 : stop + 1;  // CR LF ends one line
        }
        f(start, stop - start);
        start = next;
    }
}

// Every line of the text, decoded (DecodeTextLine).
QStringList DecodeTextLines(const TextBytes& text);

// A whole text file read and decoded.
struct TextFileRead {
    // As ReadRegularFile answers; a file that was read but is no text answers Failed, with
    // NotTextReason in error and text.isText false.
    FileReadStatus status = FileReadStatus::Missing;
    TextBytes text;  // with Read
    QString error;   // why the file was not read; empty with Read and Missing
};

// The file at path read as ReadRegularFile reads it (a regular file of at most maxBytes) and
// decoded (DecodeTextFile).
TextFileRead ReadTextFile(const QString& path, qint64 maxBytes = kMaxReadFileBytes);

// Why a reader of the whole text file at path takes it as missing: what ProbeRegularFile says, or,
// for a file it would read, NotTextReason when its bytes are no text (the file is read for that).
// Empty when the file is missing or would be read.
QString TextFileRefusal(const QString& path, qint64 maxBytes = kMaxReadFileBytes);

}  // namespace quorvel
