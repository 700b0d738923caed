// Cable loss (*.cac), amplifier gain (*.amp) and antenna factor (*.ant) tables: the readers fill
// the table passed in from a file, the writers save it to a file the user picks.
//
// Readers: path absolute or relative to the program folder ("\" and other letter case accepted);
// ask 'y' (lower case only) asks first, anything else reads at once. True when the file existed
// and was read (also with no point); false after Abort or when there is no file. The table is
// emptied first in every case. Afterwards rows 1..N hold "Freq"+n, frequency in Hz (dots
// removed), level text; CheckBox2 holds the file's interpolation mode ("lin"/"log"; any other
// value keeps the box); Edit3 the path as passed.
//
// Writers: name the rows a reader would not read back and ask whether to save anyway
// (BeginTableSave), propose Edit3 (or the kind's folder of the DataFileEnv), ask for the file in
// the save dialog, and write [Application], [General] and [Data] with every n-th row of Reduction
// and the table's last row, up to the first row without a frequency; true when a file was
// written. The cable writer's line "Saving cable file: n Points" counts the points written. An
// answer no or a cancelled dialog writes nothing; a failed write reports a red line and keeps the
// old file.
#pragma once

#include <QString>
#include <vector>

namespace quorvel {

struct DataFileEnv;
class TableDocument;

bool LoadCableFile(TableDocument& table, const DataFileEnv& env, const QString& path, QChar ask);
bool LoadAmpFile(TableDocument& table, const DataFileEnv& env, const QString& path, QChar ask);
bool LoadAntFile(TableDocument& table, const DataFileEnv& env, const QString& path, QChar ask);

bool SaveCableFile(const TableDocument& table, const DataFileEnv& env);
bool SaveAmpFile(const TableDocument& table, const DataFileEnv& env);
bool SaveAntFile(const TableDocument& table, const DataFileEnv& env);

// The rows the correction writers save with a Reduction step n: rows 1, 1+n, 1+2n, ... up to the
// table's end (TableEnd, the row before the first without a frequency), then that last row when
// the steps jumped over it.
std::vector<int> ReducedRows(const TableDocument& table, int step);

}  // namespace quorvel
