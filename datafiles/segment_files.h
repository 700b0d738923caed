// Segment tables in the table editor's grid: one segment a row, "SEG" + n in column 0, the key
// values in columns 1 to 12 (general edition: FRQa__, FRQb__, BW____, Sweep_, Att___, PreAmp,
// Detector, RT__BW, RT_AQT, RT_WIN, SCPI_A_, SCPI_B_; receiver edition: FLT_BW, SCPI_A_, SCPI_B_
// in columns 8 to 10).
#pragma once

#include <QString>

namespace quorvel {

struct DataFileEnv;
class TableDocument;

// Columns of a segment grid.
inline constexpr int kSegmentGridColumns = 13;

// Reads a segment file into the table, always asking first ("Load seg file: " + path; every
// answer but Abort reads on). Values go into the grid as written, with the frequencies' dots
// removed and the detector words POSPEAK and NEGPEAK shown as POS and NEG. True when a file was
// read; false after Abort or when there is none (the grid is emptied in every case).
bool LoadSegFile(TableDocument& table, const DataFileEnv& env, const QString& path);

// Saves the grid's rows up to the first without a start frequency (rows after it are named in a
// question first, BeginTableSave) to a file picked in the save dialog (proposal Edit3, else the data folder;
// the name the dialog gives is used as it is, so real-time variants keep their extension). PreAmp is written
// in lower case ("off" for anything but on, on1, on2, on3), the detector in upper case with its long forms
// mapped (empty for anything that is no detector word); every other cell as it stands.
bool SaveSegFile(const TableDocument& table, const DataFileEnv& env);

}  // namespace quorvel
