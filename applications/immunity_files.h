#pragma once

// Immunity calibration files (*.icl and "default.icc") and the bridge tables of the "VSWR Bridge"
// row, as INI text: [Application] Software, Version, Date; [Data] Level and numbered FreqN/TGN
// (calibration), FreqN/TGN/FWDN (forward power) or FreqN/LevN (bridge). Numbered keys end at the
// first missing or empty FreqN. The texts are stored as they are; the tables' users check them.

#include <QString>

#include "applications/immunity_tables.h"

namespace quorvel {

inline const QString kDefaultCalibrationName = QStringLiteral("default.icc");

struct TableRead {
    int points = 0;
    bool truncated = false;  // the file numbers more points than a table holds; the first 1000 read
    // A file that is there but was read as empty (no regular file, too large, no permission, no
    // text): the red line with its path and the reason (core/data_paths.h); empty for a file read
    // or missing.
    QString notRead;
};

// Fills entry 0 (count, Level) and f, p, mark of the points; the other fields keep their contents.
TableRead LoadCalibrationFile(FrepowTable& table, const QString& path);
// Fills entry 0 (count, Level) and f (FreqN), p (LevN) of the points.
TableRead LoadBridgeFile(FrepowTable& table, const QString& path);

// Writes the calibration table (Level, FreqN, TGN) or the forward-power table (FreqN, TGN, FWDN)
// to path. The file is replaced as a whole: no key of an older file survives, and a failed write
// leaves the older file as it was. False with the reason in error on failure.
bool WriteCalibrationFile(const FrepowTable& table, const QString& path, const QString& dateText,
                          QString* error = nullptr);
bool WriteForwardPowerFile(const FrepowTable& table, const QString& path, const QString& dateText,
                           QString* error = nullptr);

// "dialog" in any case asks for the file; any other mode writes default.icc.
bool IsDialogMode(const QString& mode);

}  // namespace quorvel
