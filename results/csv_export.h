#pragma once

// The chart's CSV files without the window: the export of traces and peak lists with the chosen
// separator, enclosure and decimal mark (WriteCsvExport), and the import of the trace columns of
// such a file back into the main chart (ImportCsvFile). docs/csv-and-exports.md has the format.

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

#include "core/data_paths.h"

namespace quorvel {

class ChartModel;
struct PeakResults;

// Catalogue numbers of the CSV export and import.
namespace CsvMessage {
inline constexpr int kImportNoPair = 22;      // "CSV-Import not possible, no valid column label pair found"
inline constexpr int kInLine = 23;            // "In line:"
inline constexpr int kUseForSeparation = 24;  // "Use for seperation"
inline constexpr int kForEnclosure = 25;      // "For enclosure"
inline constexpr int kForDecimalMark = 26;    // "For decimal mark"
inline constexpr int kUseOnePair = 27;        // "Use at least one pair of column labels in the first row ..."
inline constexpr int kLoadCsv = 261;          // "Load CSV File"
inline constexpr int kNoDataSelected = 186;   // "CSV-Export not possible, no data selected"
inline constexpr int kPathNotFound = 187;     // "Path not found, change to default directory?"
inline constexpr int kNotSaved = 372;         // "Error: file not saved, the old file is kept:"
inline constexpr int kNotOpened = 377;        // "Error: the file could not be opened:"
inline constexpr int kNotText =
    kNotTextFileText;  // "Error: not a text file the import reads (...), nothing imported:"
}  // namespace CsvMessage

// One choice of the export window: the caption in its radio group and the character it stands
// for (empty for "none").
struct RG {
    QString caption;
    QString value;
};
const std::vector<RG>& SeparatorChoices();    // RadioGroup2 "Seperator"
const std::vector<RG>& EnclosureChoices();    // RadioGroup1 "Enclosure"
const std::vector<RG>& DecimalMarkChoices();  // RadioGroup3 "Decimal mark"

// The seven data boxes, in the order of their blocks in the file.
enum class CsvBlock { Set1, Set2, Raw1, Raw2, Math, PeaksSet1, PeaksSet2 };
inline constexpr int kCsvBlockCount = 7;

// The export window's choices; the defaults are the window's at start.
struct CsvChoices {
    // CheckBox3, CheckBox4, CheckBox1, CheckBox2, CheckBox12, CheckBox13, CheckBox14.
    std::array<bool, kCsvBlockCount> blocks{true, false, false, false, false, false, false};
    int separator = 0;    // index into SeparatorChoices()
    int enclosure = 0;    // index into EnclosureChoices()
    int decimalMark = 0;  // index into DecimalMarkChoices()

    bool Chosen(CsvBlock b) const { return blocks[size_t(b)]; }
    bool AnyChosen() const;
};

// The file's bytes: header and rows 0..R, CR LF after each line, ASCII only.
QByteArray CsvExportBytes(const ChartModel& chart, const PeakResults& peaks, const CsvChoices& choices);
// Writes them through QSaveFile: the old file is replaced only when the new one is complete.
// False when the file could not be written (the old one, if any, is kept).
bool WriteCsvExport(const QString& fileName, const ChartModel& chart, const PeakResults& peaks,
                    const CsvChoices& choices);

// What an import found.
struct CsvImportResult {
    bool opened = false;     // the file could be read
    QString refusal;         // why it was not read, when it was refused ("not a regular file")
    bool pairFound = false;  // at least one column pair was found in the header
    int pointsAdded = 0;
    QString errorText;     // the no-pair box's text; empty when a pair was found
    bool notText = false;  // the bytes are no text: errorText is text 412 (and the path and why)
    qsizetype nulAt = -1;  // then: the byte offset of the NUL that says so
};

// The no-pair box's text for the prepared header (quotes removed, ";" appended).
QString CsvNoPairText(const QString& preparedHeader);

// Reads the Set1, Set2, Raw1 and Raw2 columns of a CSV file into Series7, Series9, Series1 and
// Series8 (frequencies back to kHz). The program-wide decimal separator is left at ".". The
// file is read as every text file is (DecodeTextFile, platform/ini/text_file.h: UTF-8, UTF-16 with
// or plainly without its byte-order mark, Windows-1252; CR LF, LF and a lone CR end a line);
// bytes that are no text change nothing, and their box is text 412 with the path and why.
// Only a regular file of at most the read limit (kMaxReadFileBytes, platform/ini/file_read.h) is
// read: anything else is refused before a byte is read, refusal saying why ("not a regular file",
// "larger than 64 MB").
CsvImportResult ImportCsvFile(const QString& fileName, ChartModel& chart);
// The same on bytes already read.
CsvImportResult ImportCsvBytes(const QByteArray& bytes, ChartModel& chart);

}  // namespace quorvel
