#pragma once

// IniFile: the program's INI files (settings, projects, packages, data tables).
// Behaves like the Windows profile routines the files were first written with: section and key
// names match regardless of case, a missing entry gives the caller's default, a write changes one
// line and keeps every other line as it was. Every rewrite is atomic. docs/ini-files.md has the rules.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace quorvel {

// The byte encoding a file's text was decoded from.
enum class IniTextEncoding { Utf8, Windows1252 };

class IniFile {
  public:
    // Reads the file when it exists; a missing file reads as empty. So does anything at the path
    // that is not a regular file (a FIFO, a link to a device) or is larger than any real file
    // (platform/ini/file_read.h): LastError() says why, and key writes never replace it.
    explicit IniFile(const QString& path);

    QString FileName() const { return path_; }
    // What the file read last was decoded from: UTF-8, or Windows-1252 for a file that is not
    // valid UTF-8 (written on Windows in the code page). UTF-8 for a missing or empty file.
    // A file that is not UTF-8 as a whole is decoded line by line: a line that is valid UTF-8 is
    // read as UTF-8, any other in the code page. A rewrite keeps the bytes of every line it does
    // not set, so the file stays Windows-1252 while such a line is in it.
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

    bool EraseSection(const QString& section);  // every section of that name
    bool DeleteKey(const QString& section, const QString& key);
    // Empties the whole file in memory; for writers that rebuild a file from scratch (with
    // auto-flush off, then Flush(), the old file is replaced in one step).
    bool Clear();

    void SetAutoFlush(bool on) { autoFlush_ = on; }
    bool AutoFlush() const { return autoFlush_; }
    // Writes pending changes (atomically). True when nothing was pending.
    bool Flush();
    QString LastError() const { return lastError_; }

  private:
    struct Line {
        QString raw;               // the line as read (or as last written), without its line end
        QString key;               // trimmed key name; empty when the line is not a key line
        QString value;             // trimmed value with one pair of enclosing quotes removed
        bool windows1252 = false;  // read in the code page, and written back in it while not set
    };
    struct Section {
        QString name;              // as first spelled; empty for the lines before any section
        std::vector<Line> lines;   // lines[0] is the header line of a real section
        QHash<QString, int> keys;  // folded key name -> first line with that key
        int lastKeyLine = -1;
    };
    struct Stamp {
        bool exists = false;
        std::int64_t size = 0, mtimeNs = 0, inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    void Load() const;
    void ParseLine(QString raw, bool windows1252) const;
    static void IndexSection(Section& s);
    void IndexSections() const;
    // Re-reads the file when it changed on disk since we read or wrote it, unless changes of
    // ours are still pending (then memory wins, and Flush() replaces the file).
    void SyncWithDisk() const;
    Stamp StatFile() const;
    const Section* FindSection(const QString& section) const;
    const Line* FindLine(const QString& section, const QString& key) const;
    bool Changed();  // after a change in memory: write at once when auto-flush is on
    // The file's bytes; keptCodePage tells whether a line read in the code page is among them.
    QByteArray Serialize(bool* keptCodePage) const;
    bool Fail(const QString& why);

    QString path_;
    // The parsed file; mutable because reads pick up changes made by others on disk.
    mutable std::vector<Section> sections_;     // [0] holds the lines outside any section
    mutable QHash<QString, int> sectionIndex_;  // folded name -> first section with that name
    mutable Stamp stamp_;
    mutable bool loadFailed_ = false;  // the file exists but could not be read: never overwrite it
    mutable IniTextEncoding encoding_ = IniTextEncoding::Utf8;
    mutable QString lastError_;
    bool autoFlush_ = true;
    bool dirty_ = false;
};

}  // namespace quorvel
