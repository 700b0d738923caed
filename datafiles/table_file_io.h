// The steps every table file reader and writer shares: the common layout ([Application],
// [General] Name and Level_Interplot_Mode, [Data] Freq1, Lev1, ...), the start of a read (cancel
// request cleared, grid emptied, the question, the existence test), the numbered-key runs, the
// save proposal and dialog, and the one atomic write.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ini/ini_file.h"
#include "qv_version.h"

namespace quorvel {

struct DataFileEnv;
class TableDocument;

namespace table_file {
inline const QString kApplication = QStringLiteral("Application");
inline const QString kGeneral = QStringLiteral("General");
inline const QString kData = QStringLiteral("Data");
inline const QString kSoftware = QStringLiteral("Software");
inline const QString kVersion = QStringLiteral("Version");
inline const QString kDate = QStringLiteral("Date");
inline const QString kName = QStringLiteral("Name");
inline const QString kInterpolationMode = QStringLiteral("Level_Interplot_Mode");
inline const QString kFreq = QStringLiteral("Freq");
inline const QString kLev = QStringLiteral("Lev");
inline const QString kSoftwareName = QStringLiteral("Halvek QN-X47-F28");
inline const QString kVersionName = QStringLiteral("Release");
// The "Version" of the project, package and immunity files: the program that wrote them.
inline const QString kProgramVersionName = QStringLiteral("Quorvel ") + QLatin1String(kQuorvelVersionText);
}  // namespace table_file

// One section of a file taken once, for the many numbered-key look-ups of a table. Keys match
// regardless of case, as in IniFile, and the first of a name wins; a numbered key ("Freq12") is
// found by its prefix and number. The values are kept as the bytes of one buffer (texts beyond
// Latin-1 as strings), a string made for each look-up: a table of a million keys is not a million
// strings held twice, once here and once in the grid.
class SectionSnapshot {
    // A value: its Latin-1 bytes in latin1_, or with kWide in size the index in wide_.
    struct Stored {
        std::uint32_t offset = kAbsent;
        std::uint32_t size = 0;
        bool Present() const { return offset != kAbsent; }
    };
    static constexpr std::uint32_t kAbsent = 0xffffffffu;
    static constexpr std::uint32_t kWide = 0x80000000u;

  public:
    // The keys of one prefix, by number.
    class Run {
      public:
        // The value of prefix + n; empty when missing.
        QString At(int n) const;
        bool Has(int n) const;
        // Whether prefix + n holds a value that is not empty.
        bool Filled(int n) const;

      private:
        friend class SectionSnapshot;
        Run(const SectionSnapshot& owner, const QString& foldedPrefix);
        const Stored* Find(int n) const;
        const SectionSnapshot& owner_;
        QString foldedPrefix_;
        const std::vector<Stored>* numbers_;
    };

    SectionSnapshot(const IniFile& ini, const QString& section);
    bool Has(const QString& key) const;
    // The value, or def when the key is missing.
    QString Value(const QString& key, const QString& def = QString()) const;
    Run Numbers(const QString& prefix) const;
    // The value of prefix followed by n in decimal; empty when missing.
    QString Numbered(const QString& prefix, int n) const { return Numbers(prefix).At(n); }
    bool HasNumbered(const QString& prefix, int n) const { return Numbers(prefix).Has(n); }

  private:
    const Stored* Find(const QString& foldedKey) const;
    Stored Keep(QAnyStringView value);
    QString Text(const Stored& stored) const;

    // Keys ending in a number up to the section's line count (every number a run can reach)
    // are kept by prefix and number; all others by their whole folded name.
    int bound_ = 0;
    QHash<QString, std::vector<Stored>> numbered_;
    QHash<QString, Stored> plain_;
    QByteArray latin1_;
    QStringList wide_;
};

// Every "." removed: in frequencies it is a thousands separator only.
QString WithoutDots(QString text);

// Start of a read: clears the cancel request and the grid, asks (ask 'y' only: text, ": ",
// path; every answer but Abort reads on) and tests that the file exists. The opened file, or
// nothing after Abort or when there is no file.
std::unique_ptr<IniFile> BeginTableRead(TableDocument& table, const DataFileEnv& env, const QString& path,
                                        QChar ask, int questionText);

// [General]: Name is read and not used, Edit3 takes the path as passed, and with
// withInterpolation the mode ticks CheckBox2 on exactly "lin" and unticks it on exactly "log".
void ReadGeneralSection(TableDocument& table, const IniFile& ini, const QString& path,
                        bool withInterpolation);

// The run of "Freq" keys in [Data] into rows 1.. (dots removed, rows added, labels "Freq" + n,
// current cell following); ends at the first missing or empty key or a cancel request. Then the
// run of "Lev" keys into column 2, counted on its own; it ends at the first missing or empty key
// and at the last grid row (surplus levels have no row), with levelPollsCancel at a cancel
// request, and with levelMovesCell the current cell follows it too. For a grid the read emptied
// (BeginTableRead), the rows are the snapshot's values, each text made when the row is read
// (TableDocument::AppendSourceRows): a table of a hundred thousand rows is not three hundred
// thousand texts. Returns the number of rows read.
int ReadTableRuns(TableDocument& table, const SectionSnapshot& data, bool focus, bool levelPollsCancel,
                  bool levelMovesCell);

// Where a save starts: Edit3's folder and name when that file (or folder) still exists, else the
// default folder with no name, or the nearest folder above it that exists. Nothing only without
// any folder (an empty default).
struct SaveProposal {
    QString folder;
    QString fileName;
};
std::optional<SaveProposal> ProposeSavePath(const TableDocument& table, const DataFileEnv& env,
                                            const QString& defaultFolder);

// Where a table ends: every reader stops at the first row whose column 1 (the frequency, a
// segment's start) is empty, so rows 1 .. TableEnd are the table as it is read back, and no writer
// writes a row after it. 0 for a table whose first row has no frequency.
int TableEnd(const TableDocument& table);

// The rows from the table's end on that hold a text in a data column (column 1 on): a save leaves
// them out and a reader would never reach them. In row order.
std::vector<int> RowsNotReadBack(const TableDocument& table);

// Rows named as the table's labels name them: "Freq5, Freq7 - Freq10" (label "Freq").
QString RowNames(const std::vector<int>& rows, const QString& label);

// What a table writer saves: where its dialog opens, its filter and extension, and how its rows
// are named ("Freq", "SEG").
struct TableSaveKind {
    QString defaultFolder;
    QString filter;
    QString extension;
    QString rowLabel;
};

// The start of every table save. Rows a reader would not read back (RowsNotReadBack) are named in
// a question, save anyway (Yes) or not (Cancel, the default); then the save dialog for the
// proposal (title "Save file", the kind's filter and default extension, overwrite question on;
// without a proposal a red line, message 392 and the default folder, says why nothing was saved).
// The path chosen and the table's end, or nothing when the user said no, cancelled the dialog or
// there was no folder to save in.
struct TableSaveStart {
    QString path;
    int lastRow = 0;  // TableEnd: the writer writes rows 1 .. lastRow (or a choice of them)
};
std::optional<TableSaveStart> BeginTableSave(const TableDocument& table, const DataFileEnv& env,
                                             const TableSaveKind& kind);

// A table file written from scratch in memory and put in place in one atomic step, so a failed
// write leaves the old file as it was. Made from the start of a save (BeginTableSave), so no
// table is written without its rows' question.
class TableFileWriter {
  public:
    explicit TableFileWriter(const TableSaveStart& save);
    void Write(const QString& section, const QString& key, const QString& value);
    // [Application] Software, Version, Date and [General] Name; Level_Interplot_Mode when given.
    void WriteHeader(const DataFileEnv& env, std::optional<bool> linear);
    // Puts the file in place. On failure a red line with the reason; false.
    bool Finish(const DataFileEnv& env);
    const QString& Path() const { return path_; }

  private:
    QString path_;
    IniFile ini_;
    QString error_;  // the first write refused
};

// The Date entry: local date and time of the save, the time left out at exactly midnight.
QString SaveDateText(const QDateTime& when);

}  // namespace quorvel
