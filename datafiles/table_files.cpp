/*
 * Reads and writes the cable, amplifier and antenna correction tables through a single
 * table-driven pair of routines. Each kind is a CorrectionKind record, and the six public entry
 * points only pick one and pass it to LoadCorrection or SaveCorrection. A load opens the file,
 * writes a message line, reads the general section, then reads the data runs with the kind's
 * flags. A save asks for the target, picks rows with ReducedRows, and writes them as numbered
 * Freq/Lev pairs.
 */
#include "datafiles/table_files.h"

#include <QDir>

#include "core/message_panel.h"
#include "core/utils_waits.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_document.h"
#include "datafiles/table_file_io.h"

namespace quorvel {

namespace {

enum class LoadLine { WithFileName, TextAlone };

struct CorrectionKind {
    int text;  // question and load line
    LoadLine loadLine;
    bool emptiesColumns;    // amplifier and antenna readers empty the data columns once more
    bool levelPollsCancel;  // cable and amplifier level runs poll the cancel request ...
    bool levelMovesCell;    // ... and move the current cell
    // A pointer to member, read as env.*kind.folder, so each kind's save dialog opens in its own
    // folder of the same env.
    QString DataFileEnv::*folder;
    const char* filter;
    const char* extension;
    bool countLine;  // "Saving cable file: n Points"
};

// Where each kind's save dialog opens.
constexpr QString DataFileEnv::*kCableFolder = &DataFileEnv::CableFolder;
constexpr QString DataFileEnv::*kAmpFolder = &DataFileEnv::AmpFolder;
constexpr QString DataFileEnv::*kAntFolder = &DataFileEnv::AntFolder;

// Cable is the only kind whose load line names the file and whose save reports a point count.
const CorrectionKind kCable{datafile_text::kLoadCable,
                            LoadLine::WithFileName,
                            false,
                            true,
                            true,
                            kCableFolder,
                            "cac|*.cac",
                            "cac",
                            true};
const CorrectionKind kAmp{
    datafile_text::kLoadAmp, LoadLine::TextAlone, true, true, true, kAmpFolder, "amp|*.amp", "amp", false};
// Antenna runs neither poll the cancel request nor move the current cell.
const CorrectionKind kAnt{
    datafile_text::kLoadAnt, LoadLine::TextAlone, true, false, false, kAntFolder, "ant|*.ant", "ant", false};

bool LoadCorrection(const CorrectionKind& kind, TableDocument& table, const DataFileEnv& env,
                    const QString& path, QChar ask) {
    // A null result means the read was aborted or there was no file, and nothing more is read.
    const std::unique_ptr<IniFile> ini = BeginTableRead(table, env, path, ask, kind.text);
    if (!ini) return false;
    // Only a lower-case 'y' counts, the same test that decides whether the user is asked.
    const bool focus = ask == QLatin1Char('y');
    env.AddMessage(kMessageBlack, kind.loadLine == LoadLine::WithFileName
                                      ? env.Text(kind.text) + QLatin1Char(' ') + FileNameOf(path)
                                      : env.Text(kind.text));
    ReadGeneralSection(table, *ini, path, true);
    // Amplifier and antenna only: columns 1 and 2 are emptied over every row before the data
    // section fills them.
    if (kind.emptiesColumns) table.EmptyCells(1, 2, table.RowCount());
    const SectionSnapshot data(*ini, table_file::kData);
    ReadTableRuns(table, data, focus, kind.levelPollsCancel, kind.levelMovesCell);
    return true;
}

bool SaveCorrection(const CorrectionKind& kind, const TableDocument& table, const DataFileEnv& env) {
    const std::optional<TableSaveStart> save =
        BeginTableSave(table, env,
                       {env.*kind.folder, QString::fromLatin1(kind.filter),
                        QString::fromLatin1(kind.extension), table_file::kFreq});
    if (!save) return false;
    // A step of 0 or below is treated as 1 inside ReducedRows.
    const std::vector<int> rows = ReducedRows(table, table.ReductionStep());
    if (kind.countLine) {
        // The points written, which are the points a reader reads back.
        env.AddMessage(kMessageBlack, env.Text(datafile_text::kSavingCable) + QLatin1Char(' ') +
                                          QString::number(rows.size()) + QLatin1Char(' ') +
                                          env.Text(datafile_text::kPoints));
    }
    TableFileWriter writer(*save);
    writer.WriteHeader(env, table.CheckBox2);
    // Keys are numbered 1, 2, 3, ... in write order, not by grid row, so reduced rows read back as
    // consecutive points.
    int k = 0;
    for (int row : rows) {
        ++k;
        writer.Write(table_file::kData, table_file::kFreq + QString::number(k), table.Cell(1, row));
        writer.Write(table_file::kData, table_file::kLev + QString::number(k), table.Cell(2, row));
    }
    // The save's result is whatever Finish reports.
    return writer.Finish(env);
}

}  // namespace

std::vector<int> ReducedRows(const TableDocument& table, int step) {
    std::vector<int> rows;
    // Any step of 0 or less becomes 1, so every row up to the end is kept.
    step = std::max(step, 1);
    // Within the table as a reader reads it: a step never goes past an emptied frequency.
    const int last = TableEnd(table);
    QString lastWritten;
    // Example: last 10, step 4 gives rows 1, 5, 9. Cell(1,10) differs from cell(1,9), so row 10 is
    // added, giving 1, 5, 9, 10.
    for (int r = 1; r <= last; r += step) {
        rows.push_back(r);
        lastWritten = table.Cell(1, r);
    }
    // The last row goes last when the steps jumped over it.
    if (last >= 2 && table.Cell(1, last) != lastWritten) rows.push_back(last);
    // The last row is added only when its frequency text differs from the last one kept. An end of
    // 1 gives row 1 alone, and an end below 1 gives no rows.
    return rows;
}

bool LoadCableFile(TableDocument& table, const DataFileEnv& env, const QString& path, QChar ask) {
    return LoadCorrection(kCable, table, env, path, ask);
}

bool LoadAmpFile(TableDocument& table, const DataFileEnv& env, const QString& path, QChar ask) {
    return LoadCorrection(kAmp, table, env, path, ask);
}

bool LoadAntFile(TableDocument& table, const DataFileEnv& env, const QString& path, QChar ask) {
    return LoadCorrection(kAnt, table, env, path, ask);
}

bool SaveCableFile(const TableDocument& table, const DataFileEnv& env) {
    return SaveCorrection(kCable, table, env);
}

bool SaveAmpFile(const TableDocument& table, const DataFileEnv& env) {
    return SaveCorrection(kAmp, table, env);
}

bool SaveAntFile(const TableDocument& table, const DataFileEnv& env) {
    return SaveCorrection(kAnt, table, env);
}

}  // namespace quorvel
