#include "datafiles/table_files.h"

#include <QDir>

#include "core/message_panel.h"
#include "core/utils_numbers.h"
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
    QString DataFileEnv::*folder;
    const char* filter;
    const char* extension;
    bool countLine;  // "Saving cable file: n Points"
};

// Where each kind's save dialog opens.
constexpr QString DataFileEnv::*kCableFolder = &DataFileEnv::CableFolder;
constexpr QString DataFileEnv::*kAmpFolder = &DataFileEnv::AmpFolder;
constexpr QString DataFileEnv::*kAntFolder = &DataFileEnv::AntFolder;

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
const CorrectionKind kAnt{
    datafile_text::kLoadAnt, LoadLine::TextAlone, true, false, false, kAntFolder, "ant|*.ant", "ant", false};

bool LoadCorrection(const CorrectionKind& kind, TableDocument& table, const DataFileEnv& env,
                    const QString& path, QChar ask) {
    const std::unique_ptr<IniFile> ini = BeginTableRead(table, env, path, ask, kind.text);
    if (!ini) return false;
    const bool focus = ask == QLatin1Char('y');
    env.AddMessage(kMessageBlack, kind.loadLine == LoadLine::WithFileName
                                      ? env.Text(kind.text) + QLatin1Char(' ') + FileNameOf(path)
                                      : env.Text(kind.text));
    ReadGeneralSection(table, *ini, path, true);
    if (kind.emptiesColumns) table.EmptyCells(1, 2, table.RowCount());
    const SectionSnapshot data(*ini, table_file::kData);
    ReadTableRuns(table, data, focus, kind.levelPollsCancel, kind.levelMovesCell);
    return true;
}

bool SaveCorrection(const CorrectionKind& kind, const TableDocument& table, const DataFileEnv& env) {
    const std::optional<QString> path = AskSavePath(
        table, env, env.*kind.folder, QString::fromLatin1(kind.filter), QString::fromLatin1(kind.extension));
    if (!path) return false;
    const int step = table.ReductionStep();
    if (kind.countLine) {
        // Counts grid rows, not the points written.
        const int rows = table.RowCount() - 1;
        const int count = table.CheckBox1 ? RoundHalfAway(static_cast<double>(rows) / step) : rows;
        env.AddMessage(kMessageBlack, env.Text(datafile_text::kSavingCable) + QLatin1Char(' ') +
                                          QString::number(count) + QLatin1Char(' ') +
                                          env.Text(datafile_text::kPoints));
    }
    TableFileWriter writer(*path);
    writer.WriteHeader(env, table.CheckBox2);
    int k = 0;
    for (int row : ReducedRows(table, step)) {
        ++k;
        writer.Write(table_file::kData, table_file::kFreq + QString::number(k), table.Cell(1, row));
        writer.Write(table_file::kData, table_file::kLev + QString::number(k), table.Cell(2, row));
    }
    return writer.Finish(env);
}

}  // namespace

std::vector<int> ReducedRows(const TableDocument& table, int step) {
    std::vector<int> rows;
    step = std::max(step, 1);
    QString lastWritten;
    for (int r = 1;; r += step) {
        const QString freq = table.Cell(1, r);  // a row past the grid reads as empty
        if (freq.isEmpty()) break;
        rows.push_back(r);
        lastWritten = freq;
    }
    // The last filled row, counted from row 1, goes last when the steps jumped over it.
    int last = 0;
    while (!table.Cell(1, last + 1).isEmpty()) ++last;
    if (last >= 2 && table.Cell(1, last) != lastWritten) rows.push_back(last);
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
