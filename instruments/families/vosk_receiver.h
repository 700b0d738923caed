#pragma once

// What the program knows of the maker's receiver beyond its commands: its filter tables, the
// detector words of its compliance mode, the progress in its replies and how long a pass takes
// in each of its modes. The segment over its link (measurement/receiver_segment.h) uses them.

#include <QString>
#include <QtGlobal>

#include <array>

namespace quorvel {

// One filter setting of the receiver (texts as sent).
struct VoskFilter {
    const char* db;      // ":SYS:FLT"
    const char* tpp;     // not sent
    const char* dt;      // ":SWE:TIME"
    const char* MTau;    // ":EMI:TAUM"
    const char* QPTauR;  // ":EMI:TAUR"
    const char* QPTauF;  // ":EMI:TAUF"
};
// Rows 1 .. 10 (index 0 .. 9); the 3 dB table differs only in `db`.
extern const std::array<VoskFilter, 10> VoskFilterTable6dB;
extern const std::array<VoskFilter, 10> VoskFilterTable3dB;
// The row (1 .. 10) for an RBW text; row 1 for anything not listed. Row 6 is never chosen.
int VoskFilterRow(const QString& rbw);

// det unchanged, except in the compliance mode "POS" -> "QPEAK" and "VAV" -> "CAV".
QString VoskDetectorWord(const QString& det, bool compliance);
// The digits of a text as an integer ("-" and "." dropped); 0 when none or too long.
int DigitsValue(const QString& text);
int ReplyProgressPercent(const QString& reply);
// x >= x1: the line through (x1, y1) and (x2, y2) at x; below x1: y1.
double InterpolateLinear(double x, double y2, double x2, double y1, double x1);
// The pass estimate in seconds by receiver mode (1 .. 4).
int VoskEstimateSeconds(int voskMode, int count, qint64 totalSweepMs, const QString& setDetector);

}  // namespace quorvel
