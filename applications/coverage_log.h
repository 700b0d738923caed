#pragma once

// The coverage log "out/coverage.txt": one line per logged tick appended to a single file that
// grows across runs and program starts; the header line only when the file is created.

#include <QString>

namespace quorvel {

inline constexpr const char* kCoverageLogHeader =
    "Index;Fix;Date;UTC;Lat;NS;Long;EW;Speed[km/"
    "h];FreqA[Hz];LevA[dBm];FreqB[Hz];LevB[dBm];FreqC[Hz];LevC[dBm]";
inline constexpr int kCoverageLogFields = 15;

// "coverage.txt" in the output folder given (the data root's "out", DataPaths::DefaultOutPath);
// the folder is not created.
QString CoverageLogPath(const QString& outFolder);

// Appends line (CR LF after it), the header first when the file does not exist yet. False with
// the reason in error when the file cannot be opened or written.
bool AppendCoverageLog(const QString& path, const QString& line, QString& error);

}  // namespace quorvel
