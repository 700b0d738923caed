// CSV tables "freq[Hz] ; value[dB]" imported into the editor's table, and "Format CSV", which
// rewrites the imported cells as plain numbers.
#pragma once

#include <QString>
#include <QStringList>

#include "core/data_paths.h"

namespace quorvel {

struct DataFileEnv;
class TableDocument;

// Message numbers of the import.
namespace csv_text {
inline constexpr int kReading = 59;                // "Csv: reading csv file"
inline constexpr int kEmptyLine = 60;              // "Csv: skipping empty line, check CRLFs"
inline constexpr int kDoubleFreq = 61;             // "Skipping double freq"
inline constexpr int kImported = 62;               // "Csv: imported lines"
inline constexpr int kAbort = 63;                  // "Csv: abort reading"
inline constexpr int kLoadCsv = 283;               // "Load CSV", the open dialog's title
inline constexpr int kFileNotOpened = 377;         // a CSV file that could not be opened
inline constexpr int kNotText = kNotTextFileText;  // a CSV file whose bytes are no text
}  // namespace csv_text

// One line's fields after the quotes are gone and "," became ".": fields are separated by ";"
// and equally by blanks, tabs and other control characters; a run of blanks is one separator,
// blanks around a ";" and at both ends of the line belong to no field, two ";" in a row give an
// empty field, and a ";" at the end gives an empty last field.
QStringList SplitCsvFields(const QString& line);

// Told once a line, just before the import dispatches the window messages, so that a view of the
// table can follow the rows taken so far.
class CsvImportProgress {
  public:
    virtual ~CsvImportProgress() = default;
    virtual void LinesRead(int rowsTaken) = 0;
};

// Imports the CSV file at path (already chosen) into the table: the header line dropped, then
// one row a line with a new frequency, until the end, an empty line, a cancel request or a bad
// line (fewer than two fields: the box "Error in CSV File: " + the line). The file is read as
// every whole text file is (ReadTextFile, platform/ini/text_file.h: UTF-8, UTF-16 with or plainly
// without its byte-order mark, Windows-1252; CR LF, LF and a lone CR end a line), up to the read
// limit of 64 MB: a larger file, or one that is no regular file, gets the box of text 377 with the
// path and why before a byte is read; bytes that are no text are no CSV table: the box of text
// 412 with the path and why. Either way the table is left. The
// window messages are dispatched once a line through the Waits service, so Cancel and Escape
// reach the window.
// Reduction is ticked from 100 rows on and its step preset from 200 rows on. Returns the number
// of rows taken.
int ImportCsvTable(TableDocument& table, const DataFileEnv& env, const QString& path,
                   CsvImportProgress* progress = nullptr);

// The open dialog of the import: title "Load CSV", the "out" folder of the program, *.csv. The
// chosen path, or empty when the user cancelled.
QString AskCsvPath(const DataFileEnv& env);

// "Format CSV": every cell of columns 1 and 2 in the data rows that holds a plain number is
// written back in shortest form with "." (column 1 as whole Hz); an empty cell becomes "0"; a
// cell that holds no number is left as it is.
void FormatCsvGrid(TableDocument& table);

}  // namespace quorvel
