#pragma once

// IniFile: the program's INI files (settings, projects, packages, data tables).
// Behaves like the Windows profile routines the files were first written with: section and key
// names match regardless of case, a missing entry gives the caller's default, a write changes one
// line and keeps every other line as it was. Every rewrite is atomic. docs/ini-files.md has the rules.
//
// The file is kept as the bytes it was read as, with the places where its sections start; a
// section's lines and keys are indexed at its first look-up or change. So reading a file costs
// about its own size again, and a table of a million keys is not a million strings first.

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ini/file_read.h"
#include "platform/ini/text_file.h"

namespace quorvel {

// The byte encoding a file's text was decoded from (platform/ini/text_file.h).
using IniTextEncoding = TextEncoding;

// What an IniFile reads, and what it writes through.
struct IniFileRules {
    // A larger file is not read (platform/ini/file_read.h).
    qint64 maxBytes = kMaxReadFileBytes;
    // When set, a link at the path is followed only into this folder (or below it): a link to
    // nothing, in a loop or out of it is neither read nor written through.
    QString linksWithin;
};

class IniFile {
  public:
    // Reads the file when it exists; a missing file reads as empty. So does anything at the path
    // that is not a regular file (a FIFO, a link to a device), is larger than the rules allow, is
    // a link they refuse, cannot be read (no permission) or is no text (a NUL character: UTF-32, a
    // stray NUL): LoadRefusal() and LastError() say why, and no write replaces it, not even after
    // Clear().
    explicit IniFile(const QString& path, IniFileRules rules = {});
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    QString FileName() const { return path_; }
    // Why what is at the path was read as empty although it is there ("not a regular file",
    // "larger than 64 MB", the link refused, the system's reason, bytes that are no text: "not
    // text in UTF-8, Windows-1252 or UTF-16: ..."); empty when the file was read or nothing is
    // there.
    QString LoadRefusal() const;
    // What the file read last was decoded from: UTF-8, or Windows-1252 for a file that is not
    // valid UTF-8 (written on Windows in the code page). UTF-8 for a missing or empty file.
    // A file that is not UTF-8 as a whole is decoded line by line: a line that is valid UTF-8 is
    // read as UTF-8, any other in the code page. A rewrite keeps the bytes of every line it does
    // not set, so the file stays Windows-1252 while such a line is in it.
    // A UTF-16 file (with its byte-order mark, or plainly UTF-16 without one) is UTF-16 in that
    // byte order, and every rewrite writes it so again, with the mark when it had one (Clear()
    // included). Lines end at CR LF, LF or a lone CR. Text with a NUL character (UTF-32, a stray
    // NUL) is refused as a file that cannot be read is (platform/ini/text_file.h).
    IniTextEncoding Encoding() const;
    // What the line of that key was decoded from (UTF-8 for a missing key or a line written here).
    IniTextEncoding ValueEncoding(const QString& section, const QString& key) const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal with "$" or "0x"; anything else (or out of range) gives def.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Strict: optional sign, digits with the given decimal separator, optional exponent.
    double ReadFloat(const QString& section, const QString& key, double def,
                     QChar decimalSeparator = QChar('.')) const;
    // An integer: 0 is false, any other true; a value that is not an integer gives def.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Writers return false when the file could not be written, or for a name or value the file
    // cannot hold (a line break, an empty name, "=" in a key, "]" in a section); LastError() says why.
    // With auto-flush on (the default) each write rewrites the file at once.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    // General format with 15 significant digits ("0.1", "1E20", "1.5E-6").
    bool WriteFloat(const QString& section, const QString& key, double value,
                    QChar decimalSeparator = QChar('.'));
    bool WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;                       // file order, first spelling
    QStringList ReadSection(const QString& section) const;  // key names, file order
    QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;
    // The same pairs one by one, without the list: f(key, value) in file order; the key's text
    // is valid during the call only. The number of pairs first: SectionKeyCount.
    void ForEachSectionValue(const QString& section,
                             const std::function<void(QStringView key, const QString& value)>& f) const;
    int SectionKeyCount(const QString& section) const;
    // Every key line of the section in file order, repeats included, as f(key, value), without
    // indexing the section's keys: for readers that take a whole section and keep the first of
    // each name themselves (a table of a million keys). The section's line count bounds the
    // number of its keys.
    // The value is a Latin-1 view of the file's bytes for a line in ASCII (no string made), else
    // the decoded text; both valid during the call only.
    void ForEachKeyLine(const QString& section,
                        const std::function<void(QStringView key, QAnyStringView value)>& f) const;
    int SectionLineCount(const QString& section) const;

    bool EraseSection(const QString& section);  // every section of that name
    bool DeleteKey(const QString& section, const QString& key);
    // Empties the whole file in memory; for writers that rebuild a file from scratch (with
    // auto-flush off, then Flush(), the old file is replaced in one step). A file there that
    // could not be read is not replaced even so: Flush() fails.
    bool Clear();

    void SetAutoFlush(bool on) { autoFlush_ = on; }
    bool AutoFlush() const { return autoFlush_; }
    // Writes pending changes (atomically). True when nothing was pending.
    bool Flush();
    // Why the last read or write failed: with the file's path in front, and without it for a
    // message that names the file itself.
    QString LastError() const {
        return lastError_.isEmpty() ? QString() : path_ + QStringLiteral(": ") + lastError_;
    }
    QString LastErrorReason() const { return lastError_; }

  private:
    // One line: its bytes (without the line end) in the file as read, or, with kWritten set in
    // size, in written_ (a line set here, UTF-8).
    struct Line {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    struct Lines;
    struct Section {
        // The section's lines in bytes_, its header line first, until they are indexed.
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        std::unique_ptr<Lines> lines;  // made at the first look-up or change
    };
    struct Stamp {
        bool exists = false;
        std::int64_t size = 0, mtimeNs = 0, inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct KeyName;

    void Load() const;
    void Parse() const;
    // Re-reads the file when it changed on disk since we read or wrote it, unless changes of
    // ours are still pending (then memory wins, and Flush() replaces the file).
    void SyncWithDisk() const;
    Stamp StatFile() const;
    bool LinkRefused() const;

    QByteArrayView Bytes(const Line& line) const;
    // The section's name as first spelled (decoded from its header line).
    QString SectionName(const Section& s) const;
    // The index of the first section of that name, or -1; the sections' name index is made on
    // first use.
    int FindSectionIndex(const QString& foldedName) const;
    void IndexSectionNames() const;
    void AddSectionName(int index) const;
    Lines& LinesOf(const Section& s) const;
    void IndexKeys(Lines& lines) const;
    // The line of the first key of that (folded) name, or -1.
    int FindKeyLine(const Lines& lines, const QString& foldedKey) const;
    void AddKey(Lines& lines, int line, std::uint64_t hash) const;
    bool KeyMatches(const Line& line, const QString& foldedKey) const;
    KeyName KeyOf(const Line& line) const;

    const Section* FindSection(const QString& section) const;
    const Line* FindLine(const QString& section, const QString& key) const;
    QString ValueOf(const Line& line) const;
    // The value's bytes of a line in ASCII (trimmed, one pair of quotes removed); false for a
    // line beyond ASCII.
    bool AsciiValueOf(const Line& line, QByteArrayView* value) const;
    bool Changed();  // after a change in memory: write at once when auto-flush is on
    // The file's bytes; keptCodePage tells whether a line read in the code page is among them.
    QByteArray Serialize(bool* keptCodePage) const;
    bool Fail(const QString& why);
    bool IsUtf16() const {
        return encoding_ == IniTextEncoding::Utf16LE || encoding_ == IniTextEncoding::Utf16BE;
    }

    QString path_;
    IniFileRules rules_;
    // The parsed file; mutable because reads pick up changes made by others on disk.
    mutable QByteArray bytes_;               // the file as read, without a BOM
    mutable QByteArray written_;             // the lines set here since the last read or write
    mutable std::vector<Section> sections_;  // [0] holds the lines outside any section
    // Open addressing over the folded section names: hash tag in the high half, section + 1 in
    // the low half; 0 is free. Made on first use.
    mutable std::vector<std::uint64_t> sectionBuckets_;
    mutable bool sectionsIndexed_ = false;
    mutable Stamp stamp_;
    mutable bool loadFailed_ = false;  // the file exists but could not be read: never overwrite it
    mutable QString loadRefusal_;
    mutable IniTextEncoding encoding_ = IniTextEncoding::Utf8;
    mutable bool byteOrderMark_ = false;  // a UTF-16 file had its mark: written back with it
    mutable QString lastError_;
    bool autoFlush_ = true;
    bool dirty_ = false;
};

}  // namespace quorvel
