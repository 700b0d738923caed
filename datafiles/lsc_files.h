// LISN, attenuator and current-probe tables (*.lsc): a correction table with the current-to-field
// ("I2E") values in [Option I2E] Length and Distance (metres; "0", "none" or empty: no value).
// The values travel with the table they were read with (I2ELength, I2EDistance and the boxes
// Edit6 and Edit7), so reading a probe table for one window changes no other table's values.
#pragma once

#include <QString>

namespace quorvel {

struct DataFileEnv;
class TableDocument;

inline const QString kI2ESection = QStringLiteral("Option I2E");

// Reads the file into the table as the correction readers do (table_files.h), and its I2E values
// into I2ELength / I2EDistance and Edit6 / Edit7 ("none" for no value), with a line for each in
// the message panel. A value that is no number is reported (red line and error box) and read as
// no value; the read goes on. Abort or a missing file leave the I2E values and boxes as they were.
bool LoadLscFile(TableDocument& table, const DataFileEnv& env, const QString& path, QChar ask);

// Saves the table up to the first row without a frequency (rows after it are named in a question
// first, BeginTableSave) with [Option I2E] from the boxes ("," taken as "."; a box that holds no
// number is written "none") to a file picked in the save dialog (proposal Edit3, else comp/lisn).
bool SaveLscFile(TableDocument& table, const DataFileEnv& env);

}  // namespace quorvel
